// crunch [--english] PICTURE [OUTPUT]: crunches the advertisement's picture source
// (advert_picture.h says its format) into the text of shell/advert_image.cpp, or with --english
// of shell/english/english_advert_image.cpp (OUTPUT below), written to OUTPUT or standard output.
// The image's size goes to standard error, since AdvertImage must keep its 790 bytes.
//
//   build/host/tools/advert/crunch tools/advert/advert.txt shell/advert_image.cpp
//   build/host/tools/advert/crunch --english tools/advert/advert_english.txt OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/advert/advert_picture.h"

int main(int argc, char** argv) {
  const bool english = argc > 1 && std::string(argv[1]) == "--english";
  if (english) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: crunch [--english] PICTURE [OUTPUT]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "crunch: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  std::string error;
  std::optional<advert::Picture> picture = advert::ReadPicture(source.str(), error);
  if (!picture) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::vector<uint8_t> image = advert::Crunch(*picture);
  std::string file =
      advert::ImageSourceFile(image, english ? advert::EnglishImage : advert::ProgramImage);
  if (argc == 3) {
    std::ofstream out(argv[2], std::ios::binary);
    if (!(out << file)) {
      std::cerr << "crunch: cannot write " << argv[2] << "\n";
      return 1;
    }
  } else {
    std::cout << file;
  }
  std::cerr << image.size() << " bytes\n";
  return 0;
}
