// The maker's and the author's particulars: the texts of this build that the closing notice, the
// title line, the About box and the advertisement share. They are chosen here once; the
// advertisement's picture (tools/advert/advert.txt) takes its phones, names and mark from here
// when it is crunched, so a change here means crunching it again (a test says so).
#pragma once

#include "text/cp866_literal.h"

namespace shell {

using text::operator""_cp866;

// The closing notice, the About box and the advertisement's offer of licensed copies.
constexpr auto MakerPhone = "(095) 555-01-23"_cp866;
// The closing notice's signature, followed there by a full stop; in Latin letters for the
// English texts.
constexpr auto AuthorName = "Андрей Викторович Соколов"_cp866;
constexpr auto AuthorNameInLatin = "Andrey Viktorovich Sokolov"_cp866;

// The title line: a rights sign and the maker's spaced initials, 14 characters.
constexpr auto TitleMark = "(C) T. M. C.  "_cp866;
static_assert(TitleMark.Length() == 14);

// The About box.
constexpr auto ProductLine = "MIRAVELT - SHELL (R)"_cp866;
constexpr auto VersionLine = "Version 3.5 beta"_cp866;
constexpr auto MakerLine = "Tallmere Corporation"_cp866;
constexpr auto RightsNotice = "Copyright (C) 1994"_cp866;
static_assert(RightsNotice.Length() == 18);
constexpr auto AuthorCredit = "Written by Andrey V. Sokolov"_cp866;

// The advertisement: whom to ask for a licensed copy (first name and patronymic) at the maker's
// phone, and where to place an advertisement in the program.
constexpr auto SalesContact = "Сергей Петрович"_cp866;
constexpr auto AdvertisingPhone = "(095) 555-47-89"_cp866;
constexpr auto AdvertisingContact = "Елена Николаевна"_cp866;
// The same names in Latin letters, for the English picture.
constexpr auto SalesContactInLatin = "Sergey Petrovich"_cp866;
constexpr auto AdvertisingContactInLatin = "Elena Nikolaevna"_cp866;
// The advertisement's last row: a rights sign and the maker's initials, 10 characters.
constexpr auto MakerMark = "(C) T.M.C."_cp866;
static_assert(MakerMark.Length() == 10);

}  // namespace shell
