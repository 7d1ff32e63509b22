/*
 * Holds the English wording as a compile-time source and packs it into one table of texts. The
 * wording is checked during compilation, while the advertisement's address and size pass into the
 * table unchanged.
 */
#include "shell/english/english_texts.h"

#include "shell/language_source.h"

namespace shell {

namespace {

constexpr LanguageSource English = {
    .optionTexts =
        {
            "Cure infected programs and erase damaged ones            ~(/F)~"_cp866,
            "Check every file (not only COM, EXE and SYS)             ~(/G)~"_cp866,
            "Slow mode to find damaged viruses                        ~(/S)~"_cp866,
            "Erase all files with a broken virus structure            ~(/X)~"_cp866,
            "Ask before removing damaged viruses                      ~(/Q)~"_cp866,
            "Load Cyrillic letters (EGA or VGA)                       ~(/E)~"_cp866,
            "\"MAIN\" Cyrillic coding                                   ~(/M)~"_cp866,
            "Give Miravelt report in another language                 ~(/L)~"_cp866,
            "Work with the Sheriff board                              ~(/Z)~"_cp866,
            "Do not offer to check the next diskette                  ~(/B)~"_cp866,
        },
    .serialLabel = "First five digits of the Sheriff board's serial:"_cp866,
    .betaMark = "* BETA VERSION *"_cp866,
    .keyHelp = "Tab - Select, ↑↓ - Move, Space - Tick an option"_cp866,
    .hoursLine = "Hours: 10:00-23:00"_cp866,
    .notice =
        {
            .textLines =
                {
                    "│ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Kelvorin 3.5 beta ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ │"_cp866,
                    "│ Dear programmers and admirers of MIRAVELT,             │"_cp866,
                    "│ we present to you a BETA version of the program        │"_cp866,
                    "│ Kelvorin. A BETA version is a trial version of a       │"_cp866,
                    "│ program, and it may hold errors, as other BETA         │"_cp866,
                    "│ versions may. Please report every error that           │"_cp866,
                    "│ Whoever reports an error found will receive free       │"_cp866,
                    "│ of charge the commercial version of Kelvorin and a     │"_cp866,
                    "│ 75% discount on the later versions of Kelvorin,        │"_cp866,
                    "│ and on the other software products of T.M.C.           │"_cp866,
                },
            .phoneLead = "│ you find by telephone: "_cp866,
            .signature = AuthorNameInLatin,
        },
};

}  // namespace

// The table points into the packed bytes, which are static data of PackedLanguage, so it stays
// valid for the whole run. The size given is the number of image bytes copied and decoded.
const ShellTexts EnglishTexts =
    PackedLanguage<English>::Of(EnglishAdvertImage, EnglishAdvertImageBytes);

}  // namespace shell
