// The file probe: INT 21h 19h current drive, 43h 00h attributes, 5Ah create unique, 3Ch create,
// 5Bh create new, 3Dh open, 3Eh close, 3Fh read, 40h write, 41h delete, 42h seek, in C:\TEMP.
// Each *_error line is the error in AX when the carry came back set, else 0.
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "tests/dosbox/programs/findings.h"
#include "tests/dosbox/programs/swap_probes.h"
#include "text/cp866_literal.h"

namespace dos_test {

namespace {

using text::operator""_cp866;

constexpr uint16_t FileBytes = 1000;
constexpr uint8_t PathBytes = 80;
// 5Ah writes its name of up to 12 characters and a zero after the folder.
constexpr uint8_t UniqueNameRoom = 13;
// Bounds both the handle array and the loop in Handles, which stops here even if DOS keeps
// opening.
constexpr uint8_t OpenLimit = 40;
constexpr uint8_t ReadOnly = 0, WriteOnly = 1;
enum Origin : uint8_t { FromStart = 0, FromHere = 1, FromEnd = 2, NoOrigin = 3 };

// What DOS reads and writes, in the heap: paths and the bytes of the file.
struct FileProbeMemory {
  uint8_t path[PathBytes];
  uint8_t uniquePath[PathBytes];
  uint8_t out[FileBytes];
  uint8_t back[FileBytes];
  uint16_t handles[OpenLimit];
};

// Takes the registers by value and returns them as DOS left them, so a call can be written in one
// expression and its carry and results read from the copy.
pc::Regs Dos(pc::Regs regs) {
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs;
}

// Runs the probes in a fixed order around one file: CreateUnique makes it, and the later steps
// reopen it by the path kept in uniquePath.
class FileProbe {
 public:
  FileProbe(Findings& found, FileProbeMemory& memory) : found_(found), memory_(memory) {}

  void Run() {
    found_.Add("drive"_cp866, Dos({.ax = 0x1900}).AL());
    Attributes("folder"_cp866, "C:\\TEMP"_cp866);
    Attributes("folder_slash"_cp866, "C:\\TEMP\\"_cp866);
    Attributes("root"_cp866, "C:\\"_cp866);
    Attributes("missing"_cp866, "C:\\NOWHERE"_cp866);
    Attributes("missing_folder"_cp866, "C:\\NOWHERE\\X.TMP"_cp866);

    uint16_t file = CreateUnique();
    ReadAndWrite(file);
    // No file is opened between this close and the next two calls, so the handle number is still
    // unused when they try it.
    found_.AddError("close_error"_cp866, Close(file));
    found_.AddError("closed_handle_error"_cp866, Read(file, 1));
    found_.AddError("close_again_error"_cp866, Close(file));
    Attributes("unique"_cp866, memory_.uniquePath);

    // Refusals and Handles need the unique file to exist, so it is deleted only after them.
    // ReadAndWrite has cut it to 500 bytes, enough for the ten-byte reads.
    Refusals();
    Handles();
    Recreate();

    found_.AddError("delete_error"_cp866, Dos(Path(0x4100, memory_.uniquePath)));
    found_.AddError("delete_again_error"_cp866, Dos(Path(0x4100, memory_.uniquePath)));
    Attributes("deleted"_cp866, memory_.uniquePath);
  }

 private:
  // The path into the PC's memory, as an ASCIIZ string.
  void CopyPath(text::TextView path) {
    uint8_t i = 0;
    // Stops at 79 characters, so the zero always fits; a longer path is cut.
    for (; i < path.length && i + 1 < PathBytes; ++i)
      memory_.path[i] = path[i];
    memory_.path[i] = 0;
  }
  // DS:DX the path, copied into the PC's memory.
  pc::Regs Path(uint16_t ax, text::TextView path, uint16_t cx = 0) {
    // There is a single path buffer, so the registers returned here must be used before another
    // path is copied.
    CopyPath(path);
    return Path(ax, memory_.path, cx);
  }
  pc::Regs Path(uint16_t ax, const uint8_t* asciiz, uint16_t cx = 0) {
    pc::FarPtr at = pc::FarAddressOf(asciiz);
    return {.ax = ax, .cx = cx, .dx = at.offset, .ds = at.segment};
  }
  pc::Regs Open(const uint8_t* asciiz, uint8_t access) {
    return Dos(Path(uint16_t(0x3D00 | access), asciiz));
  }
  pc::Regs Close(uint16_t file) { return Dos({.ax = 0x3E00, .bx = file}); }
  pc::Regs Read(uint16_t file, uint16_t bytes) {
    pc::FarPtr at = pc::FarAddressOf(memory_.back);
    return Dos({.ax = 0x3F00, .bx = file, .cx = bytes, .dx = at.offset, .ds = at.segment});
  }
  pc::Regs Write(uint16_t file, uint16_t bytes) {
    pc::FarPtr at = pc::FarAddressOf(memory_.out);
    return Dos({.ax = 0x4000, .bx = file, .cx = bytes, .dx = at.offset, .ds = at.segment});
  }
  pc::Regs Seek(uint16_t file, Origin origin, int32_t offset) {
    // The signed offset is split into CX:DX as its two's complement bits: -100 is FFFFFF9Ch,
    // giving CX FFFFh and DX FF9Ch.
    uint32_t bits = uint32_t(offset);
    return Dos({.ax = uint16_t(0x4200 | origin),
                .bx = file,
                .cx = uint16_t(bits >> 16),
                .dx = uint16_t(bits)});
  }
  uint32_t Position(const pc::Regs& regs) {
    // DOS returns the new position in DX:AX. All ones marks a failed seek, which keeps it apart
    // from position 0.
    return regs.Carry() ? 0xFFFFFFFF : uint32_t(regs.dx) << 16 | regs.ax;
  }
  // A count that came back, or 0 when the call failed.
  void AddCount(text::TextView name, const pc::Regs& regs) {
    found_.Add(name, regs.Carry() ? 0 : regs.ax);
  }

  void Attributes(text::TextView name, text::TextView path) {
    CopyPath(path);
    Attributes(name, memory_.path);
  }
  void Attributes(text::TextView name, const uint8_t* asciiz) {
    pc::Regs regs = Dos(Path(0x4300, asciiz));
    // One name makes two lines, such as root_error and root_attributes. The attributes read 0
    // after a failure, so the error line tells that from a file with no attribute set.
    text::ShortString<40> line = name;
    line.Append("_error"_cp866);
    found_.AddError(line, regs);
    line = name;
    line.Append("_attributes"_cp866);
    found_.Add(line, regs.Carry() ? 0 : regs.cx);
  }

  uint16_t CreateUnique() {
    constexpr auto folder = "C:\\TEMP\\"_cp866;
    // Clearing the whole buffer ends the folder with a zero, as 5Ah expects.
    for (uint8_t i = 0; i < PathBytes; ++i)
      memory_.uniquePath[i] = 0;
    for (uint8_t i = 0; i < folder.Length(); ++i)
      memory_.uniquePath[i] = folder[i];
    pc::Regs created = Dos(Path(0x5A00, memory_.uniquePath));
    found_.AddError("unique_error"_cp866, created);
    uint8_t length = 0;
    // DOS appends the name to the folder in place, so the zero is found again to measure it: a
    // total length of 20 less the 8 characters of the folder is a name of 12.
    while (memory_.uniquePath[length] != 0)
      ++length;
    found_.Add("unique_name_length"_cp866, uint8_t(length - folder.Length()));
    found_.Add("unique_path_kept"_cp866, Starts(memory_.uniquePath, folder));
    static_assert(folder.Capacity + UniqueNameRoom <= PathBytes);
    return created.ax;
  }

  static bool Starts(const uint8_t* asciiz, text::TextView prefix) {
    for (uint8_t i = 0; i < prefix.length; ++i) {
      if (asciiz[i] != prefix[i]) return false;
    }
    return true;
  }

  void ReadAndWrite(uint16_t file) {
    // The step of 13 goes through all 256 byte values before repeating, so bytes that come back
    // shifted by a few places don't match.
    for (uint16_t i = 0; i < FileBytes; ++i)
      memory_.out[i] = uint8_t(i * 13 + 1);
    AddCount("written"_cp866, Write(file, FileBytes));
    // The write leaves the position at the end; without this seek the read below would find
    // nothing to compare.
    found_.Add("position"_cp866, Position(Seek(file, FromStart, 0)));
    AddCount("read"_cp866, Read(file, FileBytes));
    bool same = true;
    for (uint16_t i = 0; i < FileBytes; ++i)
      same = same && memory_.back[i] == memory_.out[i];
    found_.Add("same"_cp866, same);
    AddCount("read_at_end"_cp866, Read(file, FileBytes));
    // A seek of 0 from the end reports the size, here 1000. The next one moves to 1100, which DOS
    // allows without growing the file.
    found_.Add("size"_cp866, Position(Seek(file, FromEnd, 0)));
    found_.Add("past_end"_cp866, Position(Seek(file, FromEnd, 100)));
    AddCount("read_past_end"_cp866, Read(file, 10));
    // A write of zero bytes at 500 cuts the file there, so the size becomes 500 and stepping back
    // 100 from the end gives 400.
    Seek(file, FromStart, 500);
    found_.AddError("truncate_error"_cp866, Write(file, 0));
    found_.Add("truncated_size"_cp866, Position(Seek(file, FromEnd, 0)));
    found_.Add("back_position"_cp866, Position(Seek(file, FromHere, -100)));
    found_.AddError("bad_origin_error"_cp866, Seek(file, NoOrigin, 0));
  }

  void Refusals() {
    found_.AddError("open_missing_error"_cp866, Dos(Path(0x3D00, "C:\\TEMP\\NOFILE.TMP"_cp866)));
    found_.AddError("open_missing_folder_error"_cp866,
                    Dos(Path(0x3D00, "C:\\NOWHERE\\NOFILE.TMP"_cp866)));
    found_.AddError("open_folder_error"_cp866, Dos(Path(0x3D00, "C:\\TEMP"_cp866)));
    found_.AddError("create_missing_folder_error"_cp866,
                    Dos(Path(0x3C00, "C:\\NOWHERE\\NEW.TMP"_cp866)));
    found_.AddError("create_new_existing_error"_cp866, Dos(Path(0x5B00, memory_.uniquePath)));
    // Access modes run from 0 to 2, so 3 is a value for DOS to refuse.
    found_.AddError("bad_access_error"_cp866, Open(memory_.uniquePath, 3));

    pc::Regs reading = Open(memory_.uniquePath, ReadOnly);
    found_.AddError("write_on_reading_error"_cp866, Write(reading.ax, 1));
    AddCount("read_on_reading"_cp866, Read(reading.ax, 10));
    Close(reading.ax);
    pc::Regs writing = Open(memory_.uniquePath, WriteOnly);
    found_.AddError("read_on_writing_error"_cp866, Read(writing.ax, 10));
    Close(writing.ax);
  }

  // Opened again and again until DOS runs out of handles.
  void Handles() {
    uint8_t opened = 0;
    pc::Regs last;
    // Ends with the refused call in last, whose error is reported below, or at the limit with a
    // successful one, which reports 0.
    while (opened < OpenLimit) {
      last = Open(memory_.uniquePath, ReadOnly);
      if (last.Carry()) break;
      memory_.handles[opened++] = last.ax;
    }
    found_.Add("opened"_cp866, opened);
    found_.AddError("too_many_error"_cp866, last);
    // The handles go back to DOS because Recreate needs free ones to create its files.
    while (opened > 0)
      Close(memory_.handles[--opened]);
  }

  // 3Ch over a file that is there empties it; 5Bh makes one that is not.
  void Recreate() {
    constexpr auto same = "C:\\TEMP\\SAME.TMP"_cp866;
    pc::Regs first = Dos(Path(0x3C00, same));
    // Ten bytes go in first, so that a size of 0 after the second create shows that the file was
    // emptied.
    Write(first.ax, 10);
    Close(first.ax);
    pc::Regs again = Dos(Path(0x3C00, same));
    found_.AddError("recreate_error"_cp866, again);
    found_.Add("recreated_size"_cp866, Position(Seek(again.ax, FromEnd, 0)));
    Close(again.ax);
    Dos(Path(0x4100, same));

    constexpr auto fresh = "C:\\TEMP\\NEW.TMP"_cp866;
    // 5Bh refuses a name that exists, so this file is deleted at the end for the next run to
    // succeed too.
    pc::Regs created = Dos(Path(0x5B00, fresh, pc::AttributeArchive));
    found_.AddError("create_new_error"_cp866, created);
    AddCount("create_new_written"_cp866, Write(created.ax, 3));
    Close(created.ax);
    Attributes("created_new"_cp866, fresh);
    found_.AddError("delete_new_error"_cp866, Dos(Path(0x4100, fresh)));
  }

  Findings& found_;
  FileProbeMemory& memory_;
};

}  // namespace

void ProbeFiles() {
  Findings& found = *runtime::New<Findings>();
  FileProbeMemory& memory = *runtime::New<FileProbeMemory>();
  // The report file is created only after the probe has finished, so its handle isn't among those
  // Handles competes for.
  FileProbe(found, memory).Run();
  found.Write("FILES.TXT"_cp866);
  runtime::Delete(&memory);
  runtime::Delete(&found);
}

}  // namespace dos_test
