// The player's keys and pad buttons without any window: choosing with swaps,
// the lines of options.txt, and what a damaged or hand-made file comes to.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/KeyBindings.h"

namespace {

using plat::Key;
using quarrow::ApplyBindingLine;
using quarrow::BindingsText;
using quarrow::KeyBindings;
using quarrow::KeyChord;
using quarrow::PlayAction;

// The bindings a file's text comes to, as the options file reads them.
KeyBindings Read(const std::string& lines) {
  KeyBindings b;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq != std::string::npos) ApplyBindingLine(b, line.substr(0, eq), line.substr(eq + 1));
    at = end + 1;
  }
  quarrow::SettleBindings(b);
  return b;
}

TEST(KeyBindings, DefaultsAreTheGamesOwnKeysAndWriteNothing) {
  const KeyBindings b;
  EXPECT_EQ(b.Key(PlayAction::Up), KeyChord{Key::Up});
  EXPECT_EQ(b.Key(PlayAction::Swig), KeyChord{Key::Space});
  EXPECT_EQ(b.Key(PlayAction::Help), KeyChord{Key::F1});
  EXPECT_EQ(b.Key(PlayAction::Leave), KeyChord{Key::Escape});
  EXPECT_EQ(b.Key(PlayAction::Fullscreen), (KeyChord{Key::Enter, true}));
  EXPECT_EQ(b.Pad(PlayAction::Swig), Key::PadSouth);
  EXPECT_EQ(b.Pad(PlayAction::Help), Key::PadStart);
  EXPECT_EQ(b.Pad(PlayAction::Leave), Key::PadEast);
  EXPECT_EQ(b.Pad(PlayAction::Fullscreen), Key::None);
  EXPECT_EQ(BindingsText(b), "");
  EXPECT_EQ(quarrow::KeyName(b.Key(PlayAction::Fullscreen)), "Alt+Enter");
  EXPECT_EQ(quarrow::PadName(b.Pad(PlayAction::Up)), "D-pad up");
  EXPECT_EQ(quarrow::PadName(Key::None), "none");
}

TEST(KeyBindings, AKeyTakenFromAnotherActionSwaps) {
  KeyBindings b;
  quarrow::SetKey(b, PlayAction::Up, KeyChord{Key::W});
  EXPECT_EQ(b.Key(PlayAction::Up), KeyChord{Key::W});
  EXPECT_FALSE(quarrow::KeyUser(b, KeyChord{Key::Up}, PlayAction::Swig));
  // Space is the swig's: up gets it, the swig gets W.
  ASSERT_EQ(quarrow::KeyUser(b, KeyChord{Key::Space}, PlayAction::Up), PlayAction::Swig);
  quarrow::SetKey(b, PlayAction::Up, KeyChord{Key::Space});
  EXPECT_EQ(b.Key(PlayAction::Up), KeyChord{Key::Space});
  EXPECT_EQ(b.Key(PlayAction::Swig), KeyChord{Key::W});
  // Alt goes with fullscreen's key only; a walk takes the key alone.
  quarrow::SetKey(b, PlayAction::Down, KeyChord{Key::S, true});
  EXPECT_EQ(b.Key(PlayAction::Down), KeyChord{Key::S});
  quarrow::SetKey(b, PlayAction::Down, KeyChord{Key::Enter, true});
  EXPECT_EQ(b.Key(PlayAction::Down), KeyChord{Key::Enter});  // Alt+Enter stays fullscreen's
  EXPECT_EQ(b.Key(PlayAction::Fullscreen), (KeyChord{Key::Enter, true}));
  // Buttons the same way; one that was nobody's is simply taken.
  quarrow::SetPad(b, PlayAction::Swig, Key::PadWest);
  EXPECT_EQ(b.Pad(PlayAction::Swig), Key::PadWest);
  quarrow::SetPad(b, PlayAction::Fullscreen, Key::PadWest);
  EXPECT_EQ(b.Pad(PlayAction::Fullscreen), Key::PadWest);
  EXPECT_EQ(b.Pad(PlayAction::Swig), Key::None);  // what fullscreen had
}

// Alt belongs to fullscreen's key alone: in a swap it stays with
// fullscreen's action, and the other action gets the bare key.
TEST(KeyBindings, AltStaysWithFullscreenInASwap) {
  const struct {
    const char* what;
    const char* lines;  // the bindings before
    PlayAction action;
    KeyChord key;  // given to the action
    PlayAction other;
    KeyChord otherGets;
    const char* file;  // what options.txt keeps then
  } cases[] = {
      {"fullscreen takes the help's F1", "", PlayAction::Fullscreen, KeyChord{Key::F1}, PlayAction::Help,
       KeyChord{Key::Enter}, "key-help=Enter\r\nkey-fullscreen=F1\r\n"},
      {"fullscreen takes the swig's Space", "", PlayAction::Fullscreen, KeyChord{Key::Space}, PlayAction::Swig,
       KeyChord{Key::Enter}, "key-swig=Enter\r\nkey-fullscreen=Space\r\n"},
      {"the help takes fullscreen's F11", "key-fullscreen=F11", PlayAction::Help, KeyChord{Key::F11},
       PlayAction::Fullscreen, KeyChord{Key::F1}, "key-help=F11\r\nkey-fullscreen=F1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyBindings b = Read(c.lines);
    quarrow::SetKey(b, c.action, c.key);
    EXPECT_EQ(b.Key(c.action), c.key);
    EXPECT_EQ(b.Key(c.other), c.otherGets);
    EXPECT_EQ(quarrow::KeyName(b.Key(c.other)), quarrow::KeyName(c.otherGets));
    EXPECT_EQ(BindingsText(b), c.file);
    EXPECT_EQ(Read(BindingsText(b)), b);
  }
}

TEST(KeyBindings, FileKeepsWhatIsNotDefault) {
  KeyBindings b;
  quarrow::SetKey(b, PlayAction::Up, KeyChord{Key::W});
  quarrow::SetKey(b, PlayAction::Left, KeyChord{Key::A});
  quarrow::SetKey(b, PlayAction::Fullscreen, KeyChord{Key::F11});
  quarrow::SetKey(b, PlayAction::Swig, KeyChord{Key::Kp0});
  quarrow::SetPad(b, PlayAction::Swig, Key::PadWest);
  quarrow::SetPad(b, PlayAction::Help, Key::PadLeftShoulder);
  const std::string text = BindingsText(b);
  EXPECT_EQ(text,
            "key-up=W\r\nkey-left=A\r\nkey-swig=Keypad0\r\npad-swig=West\r\npad-help=LeftShoulder\r\n"
            "key-fullscreen=F11\r\n");
  EXPECT_EQ(Read(text), b);
  EXPECT_EQ(Read("key-fullscreen=Alt+F"), ([] {
              KeyBindings f;
              f.Key(PlayAction::Fullscreen) = KeyChord{Key::F, true};
              return f;
            }()));
}

TEST(KeyBindings, ADamagedLineIsThatActionsDefaultAlone) {
  const struct {
    const char* lines;
    PlayAction damaged;
  } cases[] = {
      {"key-up=Blah\nkey-swig=X\npad-swig=West", PlayAction::Up},
      {"key-up=\nkey-swig=X\npad-swig=West", PlayAction::Up},
      {"key-up=Alt+W\nkey-swig=X\npad-swig=West", PlayAction::Up},     // Alt is fullscreen's alone
      {"key-up=none\nkey-swig=X\npad-swig=West", PlayAction::Up},      // every walk has its key
      {"key-up=D\nkey-right=D\nkey-swig=X\npad-swig=West", PlayAction::Right},  // one key, two actions
      {"key-up=W\nkey-swig=X\npad-swig=West\npad-up=Nonsense", PlayAction::Up},
      {"key-up=W\nkey-swig=X\npad-swig=West\npad-help=West", PlayAction::Help},
      {"key-up=W\nkey-swig=X\npad-swig=West\nkey-dance=Q\npad-help=StickUp", PlayAction::Help},
      {"key-up=W\nkey-swig=X\npad-swig=West\nkey-help=\xff\xfe", PlayAction::Help},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const KeyBindings b = Read(c.lines);
    const KeyBindings d;
    // The others keep what the file gave them.
    EXPECT_EQ(b.Key(PlayAction::Swig), KeyChord{Key::X});
    EXPECT_EQ(b.Pad(PlayAction::Swig), Key::PadWest);
    const bool padLine = std::string(c.lines).find("pad-" + std::string(quarrow::ActionToken(c.damaged))) !=
                         std::string::npos;
    EXPECT_EQ(b.Key(PlayAction::Up) == d.Key(PlayAction::Up), c.damaged == PlayAction::Up && !padLine);
    const bool backToDefault =
        padLine ? b.Pad(c.damaged) == d.Pad(c.damaged) : b.Key(c.damaged) == d.Key(c.damaged);
    EXPECT_TRUE(backToDefault);
    // Never two actions on one key or button.
    for (PlayAction x : quarrow::kAllActions) {
      EXPECT_FALSE(quarrow::KeyUser(b, b.Key(x), x)) << quarrow::ActionName(x);
      EXPECT_FALSE(quarrow::PadUser(b, b.Pad(x), x)) << quarrow::ActionName(x);
    }
  }
}

// Alt is a key of its own and a part of a chord: an action may have a bare
// Alt only while no action is done with Alt held, and the other way round.
TEST(KeyBindings, AModifierIsAKeyOrAPartOfAChord) {
  const struct {
    const char* what;
    const char* lines;  // the bindings
    PlayAction action;
    KeyChord key;  // given to the action
    std::optional<PlayAction> inTheWay;
  } cases[] = {
      {"Left Alt beside Alt+Enter", "", PlayAction::Help, KeyChord{Key::LeftAlt}, PlayAction::Fullscreen},
      {"Right Alt beside Alt+Enter", "", PlayAction::Up, KeyChord{Key::RightAlt}, PlayAction::Fullscreen},
      {"Left Alt beside F11", "key-fullscreen=F11", PlayAction::Help, KeyChord{Key::LeftAlt}, std::nullopt},
      {"Alt+F beside Left Alt", "key-fullscreen=F11\nkey-help=LeftAlt", PlayAction::Fullscreen,
       KeyChord{Key::F, true}, PlayAction::Help},
      {"F12 beside Left Alt", "key-fullscreen=F11\nkey-help=LeftAlt", PlayAction::Fullscreen, KeyChord{Key::F12},
       std::nullopt},
      {"Ctrl is no chord's", "", PlayAction::Help, KeyChord{Key::LeftCtrl}, std::nullopt},
      {"Alt+Enter for fullscreen itself", "", PlayAction::Fullscreen, KeyChord{Key::Enter, true}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(quarrow::ModifierUser(Read(c.lines), c.key, c.action), c.inTheWay);
  }
  // A file with both: the bare Alt, never a default, is its action's default again.
  EXPECT_EQ(Read("key-help=LeftAlt"), KeyBindings{});
  EXPECT_EQ(Read("key-fullscreen=Alt+F\nkey-swig=RightAlt").Key(PlayAction::Swig), KeyChord{Key::Space});
  EXPECT_EQ(Read("key-fullscreen=Alt+F\nkey-swig=RightAlt").Key(PlayAction::Fullscreen), (KeyChord{Key::F, true}));
  EXPECT_EQ(Read("key-fullscreen=F11\nkey-help=LeftAlt").Key(PlayAction::Help), KeyChord{Key::LeftAlt});
}

TEST(KeyBindings, EscAndTheStickCannotBeChosen) {
  EXPECT_FALSE(quarrow::KeyBindable(Key::Escape));
  EXPECT_FALSE(quarrow::KeyBindable(Key::Other));
  EXPECT_FALSE(quarrow::KeyBindable(Key::None));
  EXPECT_FALSE(quarrow::KeyBindable(Key::PadSouth));
  EXPECT_TRUE(quarrow::KeyBindable(Key::W));
  EXPECT_TRUE(quarrow::KeyBindable(Key::RightCtrl));
  EXPECT_FALSE(quarrow::PadBindable(Key::StickLeft));
  EXPECT_FALSE(quarrow::PadBindable(Key::None));
  EXPECT_FALSE(quarrow::PadBindable(Key::Space));
  EXPECT_TRUE(quarrow::PadBindable(Key::PadNorth));
}

}  // namespace
