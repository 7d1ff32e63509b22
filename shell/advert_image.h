// AdvertImage: the maker's advertisement as CrunchedImage data, held as initialised data of the
// program. It decodes to exactly 25 rows of 80 cells, each row followed by a new-line code, the
// last one included. Its source is the picture tools/advert/advert.txt, crunched by
// tools/advert/crunch into advert_image.cpp.
#pragma once

#include <cstdint>

namespace shell {

constexpr uint16_t AdvertImageBytes = 790;

extern const uint8_t AdvertImage[AdvertImageBytes];

}  // namespace shell
