/*
 * Unpacks the current language's notice texts one by one, in step with the table of line ends, and
 * writes each as a full-width boxed line.
 */
#include "shell/closing_notice.h"

#include "runtime/console.h"
#include "shell/closing_notice_lines.h"
#include "shell/shell_texts.h"

namespace shell {

void WriteClosingNotice() {
  text::PackedReader texts(MainTexts->noticeLines);
  uint8_t line[ClosingNoticeWidth];
  for (notice::EndsKind kind : notice::EndsOfLines) {
    const notice::LineEnds& ends = notice::EndsKinds[kind];
    const text::TextView text = texts.Next();
    line[0] = ends.left;
    // Column 1 takes text[0]; a rule's stored text is empty, so all 56 inner columns become fill.
    for (uint8_t column = 1; column <= notice::InnerWidth; ++column)
      line[column] = column <= text.length ? text[uint8_t(column - 1)] : ends.fill;
    line[ClosingNoticeWidth - 1] = ends.right;
    runtime::console::WriteLine(text::TextView{line, ClosingNoticeWidth});
  }
}

}  // namespace shell
