#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

class TStrings;

// What goes into a .Zuzez package and under which names. A package holds
// the project's main skin and its picture as "0.Skin" and "0.jpg", each
// part file base#n.Part and its picture as "n.Part" and "n.jpg", and the
// control pictures found beside the main skin as "Name.png", in this order.

// The control pictures, in the order in which they are packed.
inline constexpr std::array<const char *, 13> kControlPictures = {
    "Value", "ValueDot", "Volume", "SliderH", "SliderV", "Joystick", "JoystickVIP",
    "Black", "BlackPress", "Black2", "Black2Press", "White", "WhitePress"};

// Whether a file (not a folder) is at a path; the package functions take
// one so that they can be run without files.
using TFileExists = std::function<bool(const std::string &path)>;
bool IsExistingFile(const std::string &path);

// The package path proposed for a main skin: its path with the extension
// Zuzez (X.Skin gives X.Zuzez).
std::string ZuzezFileName(const std::string &mainSkin);

// The part number in a part file's name: field 2, split at "#" and trimmed,
// of its name without folder and extension ("X#3.Part" gives "3"; a name
// without "#" gives "").
std::string PartNumber(const std::string &path);

// The file packed as control picture NAME: base#NAME.png in the main
// skin's folder when it exists (base being the main skin's name without
// extension), else NAME.png there when that exists, else "".
std::string ControlPictureFile(const std::string &mainSkin, const std::string &name,
                               const TFileExists &exists = IsExistingFile);

// The files of a package, in the order in which they are added.
struct TPackageFiles
{
    // Each project file followed by its picture, in project order; only
    // those that exist.
    std::vector<std::string> Project;
    // The control pictures found, in the order of kControlPictures.
    std::vector<std::string> Controls;
    // A carriage return and the full path of each project file or picture
    // that does not exist, in the order of Project; empty when none is
    // missing.
    std::string Missing;
};
TPackageFiles PackageFiles(const TStrings &project, const TFileExists &exists = IsExistingFile);

// The file of FILES (a project file, project picture or control picture)
// that PACKAGE names: the very file, also under another path or through a
// link; "" when PACKAGE is none of them. Writing the package there would
// destroy what it is made from.
std::string PackageSourceAt(const TPackageFiles &files, const std::string &package);

// The normalised name of package entry INDEX of PROJECT, the entry being
// named ENTRYNAME so far: "0.Skin" and "0.jpg" for the main skin, n.Part
// and n.jpg for part i at 2i and 2i + 1 (n its PartNumber), and for the
// control pictures after them the last part of ENTRYNAME split at "#"
// (X#Value.png gives Value.png).
std::string PackageEntryName(const TStrings &project, int index, const std::string &entryName);

// The texts of the two failures that stop a package from being written.
inline constexpr const char *kPackageFilesMissing = "File(s) not found!";
inline constexpr const char *kPackageBadNames = "File names are bad! Please rename the files";

// The file that a package written to PACKAGE would replace when that is a
// regular file but not a package: its name's extension is not Zuzez, or it
// is no ZIP (IsZipFile). A link is followed to the file it names. "" when
// there is none.
std::string ReplacedNonPackage(const std::string &package);
// Whether the regular file at PATH starts as a ZIP does ("PK\3\4", or
// "PK\5\6" for an empty one); false when it cannot be read.
bool IsZipFile(const std::string &path);

// The refusal to write the package over SOURCE, a file it is made from.
std::string PackageOverSourceMessage(const std::string &source);
// The question before the package replaces PATH, an existing file that is
// not a package.
std::string PackageReplaceQuestion(const std::string &path);
