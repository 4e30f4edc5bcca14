#pragma once
// The floor every benchmark of a rewrite compares with, and the game-shaped
// configuration file they rewrite: shared by ini_benchmark (in process) and
// rewrite_floor (a whole process, for benchmarks/command_line.sh).

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "config/text_lines.h"

namespace floor_bench {

// A configuration file in the game's shape: the editor's three sections among
// many others, CR LF.
inline void WriteGameConfig(const std::string& path, std::size_t target, bool spaced) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  const auto put = [&](std::string text) {
    if (!spaced) {
      for (std::size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at)) {
        text.replace(at, 3, "=");
      }
    }
    out << text;
    written += text.size();
  };
  put("[environment]\r\nlights = 1\r\nshadow = 1\r\nsoftshadow = 0\r\nheadinfo = 1\r\nowninfo = 1\r\n"
      "ballmark = 1\r\nvssmark = 1\r\nraderpos = 3\r\nrader_activity = 1\r\nmousesensitivity = 0.001500\r\n"
      "mousevreverse = 0\r\neyeheight = 140.000000\r\nbirdeye = 0\r\nballtype = 1\r\nmiddle2view = 1\r\n"
      "resolution = 1024x768\r\n\r\n");
  put("[sound]\r\nvolume_master = 90\r\nvolume_bgm = 40\r\nvolume_announce = 100\r\nvolume_vss = 60\r\n"
      "volume_env = 45\r\nvolume_me = 90\r\nvolume_others = 80\r\n3dsound = 1\r\n\r\n");
  const std::string player = "[player]\r\nname = Player\r\nteam = 2\r\nnumber = 10\r\n\r\n";
  bool playerWritten = false;
  for (unsigned section = 0; written + player.size() < target || !playerWritten; ++section) {
    if (!playerWritten && written + player.size() >= target / 2) {
      put(player);
      playerWritten = true;
      continue;
    }
    put("[stage_" + std::to_string(section) + "]\r\n");
    for (unsigned key = 0; key < 12; ++key) {
      put("key_" + std::to_string(key) + " = " + std::to_string(section * 7919u % 100000u + key) + "\r\n");
    }
    put("\r\n");
  }
}

inline std::string ReadFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  if (fd < 0) return text;
  text.resize(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  close(fd);
  text.resize(done);
  return text;
}

// The floor: the file read whole, every line respaced, the output bytes in memory.
inline std::string Floor(const std::string& path) {
  const std::string text = ReadFile(path);
  std::string out;
  // Room for the most any text can grow ("=" LF becomes " = " CR LF), so the
  // floor never pays for a reallocation; pages it never writes cost nothing.
  out.reserve(text.size() / 2 * 5 + 16);
  config::LineScanner scanner(config::CutAtNul(text));
  std::string_view line;
  while (scanner.Next(line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      out.append(line);
    } else {
      out.append(line.substr(0, equals)).append(" = ").append(line.substr(equals + 1));
    }
    out.append("\r\n");
  }
  return out;
}

}  // namespace floor_bench
