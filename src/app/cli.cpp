/*
 * Turns the argument vector into a ParseResult in one left-to-right pass, followed by checks that
 * need more than one option. Values go straight into Options, so whatever the user does not name
 * keeps its default. The first bad argument ends the pass, and the options filled so far stay in
 * the result, so a caller has to look at error before using them. The number helpers accept a text
 * only when it is consumed whole.
 */
#include "app/cli.h"

#include <charconv>

namespace app {

namespace {

// The end-pointer test rejects trailing text: "12x" puts 12 in out but returns false. An empty
// text, a leading space or a plus sign fails too, and on overflow out keeps its old value.
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// from_chars reads no minus sign for an unsigned type, so "-1" fails instead of wrapping to a huge
// seed.
bool ToU64(const std::string& s, uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ToFloat(const std::string& s, float& out) {
  // stof throws when there is no number or it does not fit a float; the catch turns both into a
  // plain false. Unlike from_chars it skips leading spaces.
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

int DifficultyIndex(const std::string& name) {
  if (name == "easy") return 0;
  if (name == "normal") return 1;
  if (name == "hard") return 2;
  if (name == "super") return 3;
  return -1;
}

ParseResult Parse(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  size_t i = 0;
  // The command word is optional: when the first argument starts with a dash, command stays "menu"
  // and the loop reads that argument as an option.
  if (i < args.size() && !args[i].starts_with("-")) {
    const std::string& c = args[i];
    // The error text offers campaign although this test refuses it, because main takes that word
    // away before Parse is called.
    if (c != "play" && c != "sim" && c != "shot") {
      r.error = "unknown command '" + c + "' (expected play, sim, shot or campaign)";
      return r;
    }
    o.command = c;
    ++i;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help and version return at once and skip the checks after the loop, so `shot --help` needs
    // no --out. A bad argument further left is still reported first.
    if (a == "--help" || a == "-h") { o.command = "help"; return r; }
    if (a == "--version") { o.command = "version"; return r; }
    if (a == "--fullscreen") { o.fullscreen = true; continue; }
    // Past this point an option must have a value, so a last argument without one gets this
    // message even when the option itself is unknown.
    if (i + 1 >= args.size()) {
      r.error = "missing value after " + a;
      return r;
    }
    // The next argument is taken whatever it looks like, which lets negative numbers through, as
    // in `--look-from -30,10,2`.
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--campaign") { o.campaign = v; ok = v == "rebellion" || v == "republic"; }
    else if (a == "--mission") ok = ToInt(v, o.mission) && o.mission >= 1;
    else if (a == "--difficulty") { o.difficulty = v; ok = DifficultyIndex(v) >= 0; }
    else if (a == "--fighter") ok = ToInt(v, o.fighter) && o.fighter >= 0;
    else if (a == "--pilot") { o.pilot = v; ok = v == "bot" || v == "idle"; }
    else if (a == "--seconds") ok = ToFloat(v, o.seconds) && o.seconds > 0.0f;
    else if (a == "--seed") ok = ToU64(v, o.seed);
    else if (a == "--data-dir") { o.dataDir = v; ok = !v.empty(); }
    else if (a == "--scene") { o.scene = v; ok = v == "mymenu" || v == "setupnew" || v == "xflight" || v == "demo"; }
    else if (a == "--frames") ok = ToInt(v, o.frames) && o.frames >= 1;
    else if (a == "--out") { o.out = v; ok = !v.empty(); }
    else if (a == "--page") { o.page = v; ok = v == "briefing" || v == "lock" || v == "settings" || v == "upgrades"; }
    else if (a == "--view") { o.view = v; ok = v == "chase" || v == "tail" || v == "cockpit"; }
    else if (a == "--zone") { o.zone = v; ok = !v.empty(); }
    else if (a == "--look-at") { o.lookAt = v; ok = !v.empty(); }
    else if (a == "--look-from") {
      // For "35,20,2.6" the commas are at 2 and 5, giving "35", "20" and "2.6". A missing first
      // comma carries npos into c2, so one test covers both. A fourth number fails because ToFloat
      // refuses the leftover text.
      const size_t c1 = v.find(','), c2 = c1 == std::string::npos ? c1 : v.find(',', c1 + 1);
      ok = c2 != std::string::npos && ToFloat(v.substr(0, c1), o.lookYaw) &&
           ToFloat(v.substr(c1 + 1, c2 - c1 - 1), o.lookPitch) && ToFloat(v.substr(c2 + 1), o.lookDistance) &&
           o.lookDistance > 0.0f;
    }
    else if (a == "--ads") { o.adsOffline = v == "offline"; ok = v == "online" || v == "offline"; }
    else if (a == "--size") {
      size_t x = v.find('x');
      ok = x != std::string::npos && ToInt(v.substr(0, x), o.width) && ToInt(v.substr(x + 1), o.height) &&
           o.width >= 64 && o.height >= 64 && o.width <= 8192 && o.height <= 8192;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
    if (!ok) {
      r.error = "bad value '" + v + "' for " + a;
      return r;
    }
  }
  // These checks wait until the loop is done because options may come in any order. They run for
  // each command, and a later failure overwrites an earlier message, so the last one is what the
  // user sees.
  if (o.command == "shot" && o.out.empty()) r.error = "shot needs --out FILE.png";
  if ((o.page == "briefing" || o.page == "lock") && o.scene != "mymenu") r.error = "--page " + o.page + " is a page of --scene mymenu";
  if ((!o.view.empty() || !o.zone.empty() || !o.lookAt.empty()) && o.scene != "xflight")
    r.error = "--view, --zone and --look-at frame a shot of --scene xflight";
  if ((o.page == "settings" || o.page == "upgrades") && o.scene != "setupnew")
    r.error = "--page " + o.page + " is a page of --scene setupnew";
  // The upper limit depends on the campaign, which may follow --mission: 30 is fine for rebellion
  // and refused for republic.
  if (o.campaign == "republic" && o.mission > 22) r.error = "REPUBLIC has missions 1..22";
  if (o.campaign == "rebellion" && o.mission > 60) r.error = "REBELLION has missions 1..60";
  if (o.fighter > 5) r.error = "fighter must be 0..5";
  return r;
}

// The campaign options listed here, such as --jobs and --missions, are not known to Parse; a
// change to them belongs with ParseCampaign.
std::string HelpText() {
  return R"(Sortie - space combat

Usage:
  sortie                      open the window on the main menu
  sortie play --campaign rebellion|republic --mission N --difficulty easy|normal|hard|super --fighter K
                              open the window straight into a mission
  sortie sim  --campaign ... --mission N --difficulty ... --fighter K [--pilot bot|idle]
              [--seconds S] [--seed X] [--data-dir DIR]
                              fly a mission headless and print one JSON line with the result
  sortie shot --scene mymenu|setupnew|xflight [--mission ...] --frames N --out FILE.png [--size WxH]
              [--page briefing|lock|settings|upgrades]
                              render in a real window and save a screenshot; --page opens the
                              menu's briefing or Tolvan lock panel, or a page of the hangar
              xflight framing: [--view chase|tail] [--zone TAG[,TAG..]] [--look-at TEMPLATE
              [--look-from YAW,PITCH,RADII]]: a later view of the camera button, the craft
              entering the zone volumes tagged so, a camera on the first TEMPLATE(Clone)
  sortie campaign [--campaign rebellion|republic|both] [--difficulty easy|normal|hard|super|all]
                  [--pilot bot|idle] [--seconds S] [--missions LIST] [--jobs N] [--seed X]
                  [--timeout S] [--exe PROGRAM]
                              fly every chosen mission (default both campaigns, normal, bot,
                              600 s), each in its own `sortie sim` child, and print one row per
                              mission and a summary; LIST is like 1-10,43. --jobs N runs N at
                              once (default 1); a child that crashes, exits non-zero or runs past
                              --timeout wall seconds (default 60 + S) fails the command.
                              --exe runs the missions in another sortie program.

Common options:
  --data-dir DIR   save store and log (default $XDG_DATA_HOME/sortie, else ~/.local/share/sortie)
  --fullscreen     start in fullscreen (F11 or Alt+Enter toggles)
  --ads online|offline
                   the local ad service; offline fails every ad load, as without a network
  --help           this text
  --version        the version
)";
}

}  // namespace app
