// LevelCheck: proves the shipped levels. For every file under content/Levels/ it checks that
// the level loads, that its root carries the level view (MapView), that it has a hero with a
// PlayerController, that its camera anchors lie min < bottom < top, and that every enemy can
// be struck from some standing spot the hero can reach; then the autoplay bot must win each
// main level (and the tutorial room) within a bounded number of attempts with a fixed seed.
//
//   lumora --headless --levelcheck [--attempts N] [--seed S]      (tools/levelcheck runs it)
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayBot.h"

namespace engine {
class Runtime;
}

namespace app::autoplay {

struct LevelCheckRow {
  std::string asset;       // "Levels/Level 3"
  std::string problem;     // the first thing wrong, "" when the level passes
  int enemies = -1;        // registered enemies and bosses (-1: not loaded)
  int reachable = -1;      // of those, how many a strike reaches
  bool played = false;     // the bot played it
  LevelResult result;
  bool ok() const { return problem.empty(); }
};

class LevelCheck {
 public:
  /// Flights the reachability search looks ahead from the hero's start.
  static constexpr int kSearchFlights = 4;

  LevelCheck(engine::Runtime& runtime, std::filesystem::path contentDir, AutoplayOptions options);
  std::vector<LevelCheckRow> Run();
  static void PrintTable(std::ostream& out, const std::vector<LevelCheckRow>& rows);

 private:
  LevelCheckRow Check(const std::string& asset);
  void CheckFile(const std::string& asset, LevelCheckRow& row) const;
  void CheckReach(LevelCheckRow& row) const;

  engine::Runtime& runtime_;
  std::filesystem::path contentDir_;
  AutoplayOptions options_;
  AutoplayBot bot_;
};

}  // namespace app::autoplay
