// pathpaw-data: the data layer's command-line tool.
//   pathpaw-data encipher [--content DIR] [TEXT]   enciphers TEXT (or stdin)
//   pathpaw-data decipher [--content DIR] [TEXT]   deciphers TEXT (or stdin)
//   pathpaw-data record [--data DIR] [--copy main|backup]
//                                                  prints the saved record as XML
//   pathpaw-data pack --sources DIR --out DIR [--content DIR]
//                                                  checks and enciphers the tables
// The key is the cipher key setting: $PATHPAW_CIPHER_KEY, else
// settings/keys.json under the content folder.
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RecordInspector.h"
#include "TablePacker.h"
#include "engine/platform/AesStringCipher.h"
#include "game/data/CipherKey.h"

namespace {
int Usage() {
  std::cerr << "usage: pathpaw-data encipher|decipher [--content DIR] [TEXT]\n"
               "       pathpaw-data record [--data DIR] [--content DIR] [--copy main|backup]\n"
               "       pathpaw-data pack --sources DIR --out DIR [--content DIR]\n";
  return 2;
}

struct Args {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return false;
      a.options[s.substr(2)] = argv[++i];
    } else {
      a.positional.push_back(s);
    }
  }
  return true;
}

std::string Input(const Args& a) {
  if (!a.positional.empty()) return a.positional.front();
  std::string s((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  Args a;
  if (!Parse(argc, argv, a)) return Usage();
  const std::string content = a.options.count("content") ? a.options["content"] : std::string();
  try {
    if (cmd == "encipher") {
      std::cout << AesStringCipher::Encrypt(Input(a), CipherKey::Text(content)) << "\n";
      return 0;
    }
    if (cmd == "decipher") {
      std::cout << AesStringCipher::Decrypt(Input(a), CipherKey::Text(content)) << "\n";
      return 0;
    }
    if (cmd == "record") {
      if (a.options.count("data")) setenv("PATHPAW_DATA_DIR", a.options["data"].c_str(), 1);
      if (!content.empty()) setenv("PATHPAW_CONTENT_DIR", content.c_str(), 1);
      auto copy = RecordInspector::Copy::Effective;
      if (a.options.count("copy")) {
        if (a.options["copy"] == "main")
          copy = RecordInspector::Copy::Main;
        else if (a.options["copy"] == "backup")
          copy = RecordInspector::Copy::Backup;
        else
          return Usage();
      }
      return RecordInspector::Print(copy, std::cout, std::cerr);
    }
    if (cmd == "pack") {
      if (!a.options.count("sources") || !a.options.count("out")) return Usage();
      TablePacker::Pack(a.options["sources"], a.options["out"], CipherKey::Text(content));
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "pathpaw-data " << cmd << ": " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
