#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "editor/model/item.h"
#include "editor/model/skin_globals.h"
#include "tools/file_names.h"
#include "tools/strings_list.h"

// A skin or part file as read: its globals and its items in file order.
struct TSkin
{
    TSkinGlobals Globals;
    std::vector<TItem> Items;
    // Item lines left out because the catalogue has no entry of their code,
    // and the first few of those codes (each once, in file order; a sixth
    // tells that there are more).
    int64_t DroppedLines = 0;
    std::vector<int32_t> DroppedCodes;
};

// The header written as the first line of every skin and part file.
inline constexpr const char *kSkinHeader = "; Pellix Skin file";

// Reads the text of a skin or part file; lines end at CR, LF or CR LF.
// Line 1 is ignored; line 2 gives the globals; every further line that is
// not blank gives an item whose name, Max, DefW, DefH and LEDs come from the
// catalogue entry of its code; lines whose code the catalogue lacks are
// counted in DroppedLines and left out. Fields are split at single blanks,
// so a doubled blank shifts the later fields; missing or malformed numbers
// take their defaults. An item is Active when X1 < X2 and Y1 < Y2 and has
// its own LED rectangle when field 13 is above 0. Memory grows with the
// item lines only, never with blank lines.
// Throws std::out_of_range "List index (1) out of bounds" when there are
// fewer than two lines.
TSkin ReadSkin(std::string_view text, const TCatalogue &catalogue);

// Reads the skin or part file at PATH (ReadSkin), with errors that name the
// file: "<name> is not a skin file: it has fewer than two lines. (List index
// (1) out of bounds)", "Not enough memory to open <name>", and the file
// error "Unable to open file "<path>"".
TSkin LoadSkin(const std::string &path, const TCatalogue &catalogue);

// What the user is told when reading PATH left item lines out: the file,
// how many lines and why, and that saving will remove them. Empty when no
// line was left out.
std::string DroppedLinesMessage(const TSkin &skin, const TCatalogue &catalogue, const std::string &path);

// One row of the item list being saved: an item is written only when its
// row is checked and the item is Active.
struct TSkinRow
{
    const TItem *Item = nullptr;
    bool Checked = false;
};

// The lines of a skin or part file: the header, the globals and one line
// per written row in row order, with the LED tail for items with ItemLED.
// The caller saves them with SaveSkinFiles.
TStringList WriteSkin(const TSkinGlobals &globals, const std::vector<TSkinRow> &rows);

// The picture beside a skin or part file: the same path with the extension
// jpg. Inline, so that a caller that needs only the name (the package's
// list of files) does not link the skin reader and Qt Gui with it.
inline std::string SkinPicturePath(const std::string &skinPath)
{
    return ChangeFileExt(skinPath, "jpg");
}

// The largest picture LoadSkinPicture accepts: 8192 x 8192 pixels (67
// megapixels), or as many in any other shape. It bounds what one decode
// costs; scripts/fuzz gives the picture's fuzz target the memory and time
// that the costliest decode of this size takes under the sanitisers.
inline constexpr int kSkinPictureMaxSide = 8192;
inline constexpr int64_t kSkinPictureMaxPixels = int64_t(kSkinPictureMaxSide) * kSkinPictureMaxSide;
// The bytes such a picture takes decoded, four to a pixel; a JPEG file
// larger than this is no picture to load either.
inline constexpr int64_t kSkinPictureByteLimit = kSkinPictureMaxPixels * 4;

// Whether PATH is a skin or part file to open: false when nothing is there
// (callers then do nothing and say nothing). Throws std::runtime_error
// naming the file when what is there is not a regular file with the
// extension Skin or Part (letter case ignored): a folder, a FIFO, a device
// or any other file is never opened, so nothing is ever saved over it.
// Looks at the file without opening it, so it never waits on a FIFO.
bool CanOpenSkinFile(const std::string &path);

// Loads a JPEG picture. Throws std::runtime_error naming the file when it
// cannot be read (also when it is not a regular file), is not a JPEG, is
// damaged, or declares more than kSkinPictureMaxPixels pixels (refused
// before decoding, the message giving the declared size and the largest);
// never returns an empty picture.
QImage LoadSkinPicture(const std::string &path);
// A skin or part file and the picture beside it, read at the same time,
// whole or not at all: throws what LoadSkin throws, else what
// LoadSkinPicture throws for a picture that is there but cannot be loaded.
// Picture is empty when no picture is there.
struct TSkinAndPicture
{
    TSkin Skin;
    std::optional<QImage> Picture;
};
TSkinAndPicture LoadSkinAndPicture(const std::string &path, const TCatalogue &catalogue);
// The same for the bytes of a picture file; NAME is the file named in errors.
QImage DecodeSkinPicture(std::string_view data, const std::string &name);

// Writes the picture as a JPEG of the writer's default quality, replacing
// the file atomically. Throws std::runtime_error "Unable to create file
// "<path>"" on failure.
void SaveSkinPicture(const QImage &picture, const std::string &path);

// Saves a skin or part file and its picture as a pair, whole or not at all:
// LINES to PATH, and PICTURE beside it (SkinPicturePath) when nothing is
// there yet; a picture that is there is never replaced. Both are written in
// full to temporary files first, then the picture is put in place before
// the skin, so that a skin never names a picture that is not there. When
// any part fails, the error names its file and the system's reason, an old
// skin stays byte for byte, and a picture this call put in place is removed
// again.
void SaveSkinFiles(const std::string &path, const TStringList &lines, const QImage &picture);
