// Tamrek the dwarf: his poses, shared by the walking and the dying frames.
#pragma once
#include "tools/assetgen/sprite_art.h"

namespace assetgen::dwarf {

enum class Facing { kUp, kDown, kLeft, kRight };

// The letters of Tamrek's templates and their colours.
const art::Inks& Inks();

// Tamrek at a phase 0..7 of his stride, or standing for phase -1.
art::Canvas Pose(Facing f, int phase);
// Facing the viewer with his arms thrown up, lifted `hop` pixels.
art::Canvas Startled(int hop);
// Facing the viewer, knees buckled: the body sinks `sink` pixels.
art::Canvas Buckled(int sink);
// Facing the viewer, tipped over by `degrees` (90 is lying on his side).
art::Canvas Toppled(double degrees);
// His spirit: a small pale dwarf face with a wisp of a tail.
art::Canvas Spirit(int x, int y, int wave);

}  // namespace assetgen::dwarf
