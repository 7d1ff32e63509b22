// The program's own texts, in Russian, with the English lines that the scanner's switches had
// from the start.
#include "shell/advert_image.h"
#include "shell/language_source.h"

namespace shell {

namespace {

// Option texts pair by position with SwitchTexts and ScanInputs::options, so moving one here alone
// would describe one switch and run another. Each is 63 characters: the first has 53 of
// description, 4 spaces and 6 for the switch with its toggles. Notice lines are 58 columns, frame
// included, leaving 54 for text between the margins. The sixth line's sentence runs on into
// phoneLead and the seventh starts a new one, so the telephone row belongs between them.
constexpr LanguageSource Russian = {
    .optionTexts =
        {
            "Исправлять зараженные программы и стирать испорченные    ~(/F)~"_cp866,
            "Проверять все файлы подряд (не только COM, EXE и SYS)    ~(/G)~"_cp866,
            "Медленная работа для поиска испорченных вирусов          ~(/S)~"_cp866,
            "Стирать все файлы с нарушениями в структуре вируса       ~(/X)~"_cp866,
            "Спрашивать разрешение на удаление испорченных вирусов    ~(/Q)~"_cp866,
            "Load cyrillic tetters (EGA or VGA)                       ~(/E)~"_cp866,
            "\"MAIN\" cyrillic coding                                   ~(/M)~"_cp866,
            "Give Miravelt report in another language                 ~(/L)~"_cp866,
            "Работа с платой Sheriff                                  ~(/Z)~"_cp866,
            "Не предлагать обработку следующей дискеты                ~(/B)~"_cp866,
        },
    .serialLabel = "Пять первых цифр серийного номера платы Sheriff:"_cp866,
    .betaMark = "* БЕТА ВЕРСИЯ *"_cp866,
    .keyHelp = "Tab - Выбор, ↑↓ - Перемещение, Space - Отметить"_cp866,
    // The degree signs (F8h) stand for the raised zeros of 10:00 and 23:00.
    .hoursLine = " time: 10°°-23°°"_cp866,
    .notice =
        {
            .textLines =
                {
                    "│ ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Kelvorin 3.5 beta ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ │"_cp866,
                    "│ Уважаемые господа программисты и поклонники  MIRAVELT, │"_cp866,
                    "│ Вашему вниманию  предоставлена  БЕТА версия  программы │"_cp866,
                    "│ Kelvorin. БЕТА версия - это прорбная  версия программы │"_cp866,
                    "│ и вней, как и вдругих БЕТА версиях могут быть  допуще- │"_cp866,
                    "│ ны ошибки. Большая просьба сообщать обо всех найденных │"_cp866,
                    "│ Тому, кто сообщит о найденых ошибках, будет  бесплатно │"_cp866,
                    "│ предоставлена коммерческая версия программы Kelvorin и │"_cp866,
                    "│ 75% скидка на  последующие версии  программы Kelvorin, │"_cp866,
                    "│ а также на другие программные продукты T.M.C.          │"_cp866,
                },
            .phoneLead = "│ Вами ошибках по телефону: "_cp866,
            .signature = AuthorName,
        },
};

}  // namespace

// Russian is a template argument, so the source must stay a compile-time constant for the packing
// to work on it. The picture arrives already crunched, and its byte count goes with it because the
// table's plain pointer carries no length.
const ShellTexts RussianTexts = PackedLanguage<Russian>::Of(AdvertImage, AdvertImageBytes);

}  // namespace shell
