// Stands in for `sortie sim` in the campaign tests: the mission number picks how it ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  int mission = 0;
  std::string dataDir;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--mission") == 0) mission = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--data-dir") == 0) dataDir = argv[i + 1];
  }
  // The command must hand every child a fresh, empty folder of its own.
  std::error_code ec;
  if (argc < 2 || std::strcmp(argv[1], "sim") != 0 || dataDir.empty() || !std::filesystem::is_empty(dataDir, ec))
    return 9;
  switch (mission) {
    case 1:
      std::printf("starting\n{\"result\":\"victory\",\"sim_seconds\":12.500,\"score\":700,\"kills\":3,\"frames\":750,"
                  "\"wall_ms\":40.0,\"peak_rss_mb\":1.0,\"player_hp\":50,\"spawned\":{\"Enemy\":4,\"Player\":2},"
                  "\"load_ms\":40.0}\n");
      return 0;
    case 2:
      std::abort();
    case 3:
      for (;;) pause();
    case 4:
      return 3;
    case 5:
      std::printf("no json here\n");
      return 0;
    case 6:
      std::printf("{\"result\":\"defeat\",\"sim_seconds\":3.000,\"score\":0,\"kills\":0}\n");
      return 1;
    default:
      return 8;
  }
}
