// What the program makes half and finishes later, and its removal when the
// copy of the program that made it was killed: a pack being added from the
// desktop, a new pack being put together by the editor, a cave being tried.
// Each of these folders carries the process id of the copy that made it, so
// that a later start can tell one whose maker is gone.
#pragma once
#include <string>

namespace files {

// ".adding-PID-ID": a pack being added to the caves folder under the name ID.
std::string AddingFolderName(const std::string& id);
// ".PACK..new-PID": a new pack being put together by the editor in the caves
// folder (no pack can have such a name: it holds "..").
std::string StagingFolderName(const std::string& pack);
// "quarrow-try-PID-": how the folder (in the system's temporary folder) that
// holds a cave being tried from the editor begins; mkdtemp adds the rest.
std::string TryFolderPrefix();

// Whether a process of that id is running other than this one.
bool OtherProcessRunning(long pid);

// The process id a folder of the names above carries, in the caves folder
// (inCaves) or in the temporary folder; 0 when the name is none of ours.
// The names earlier versions gave (".PACK..new", "quarrow-try-PID") count
// too; ".PACK..new" carries no id and gives -1.
long LeftoverOwner(const std::string& name, bool inCaves);

// Removes the folders above that copies of the program no longer running
// left behind in the caves folder and in the temporary folder: only folders
// of this user, never through a link. Called at the start, when this process
// has made none of them yet. An empty folder name is passed over.
void RemoveLeftFolders(const std::string& cavesFolder, const std::string& tempFolder);

}  // namespace files
