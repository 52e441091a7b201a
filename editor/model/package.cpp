/*
 * Decides which files a package is built from, what each is named inside it, and whether a target
 * path may be written. PackageFiles collects project files with their pictures, then the control
 * pictures beside the first project file; PackageEntryName names entries by their position in that
 * same order. PackageSourceAt and ReplacedNonPackage vet the target, and existence checks go
 * through a TFileExists callback.
 */
#include "editor/model/package.h"

#include <cstdlib>

#include <sys/stat.h>

#include "editor/model/skin_file.h"
#include "tools/archive_file.h"
#include "tools/fields.h"
#include "tools/file_io.h"
#include "tools/file_names.h"
#include "tools/strings_list.h"

bool IsExistingFile(const std::string &path)
{
    const TFileKind kind = FKind(path);
    return kind != TFileKind::None && kind != TFileKind::Folder;
}

std::string ZuzezFileName(const std::string &mainSkin) { return ChangeFileExt(mainSkin, "Zuzez"); }

std::string PartNumber(const std::string &path)
{
    return StrWordExtract(ExtractFileNameExcludeExt(path), 2, TCharSet("#"), true);
}

std::string ControlPictureFile(const std::string &mainSkin, const std::string &name, const TFileExists &exists)
{
    const std::string own = FileBeside(mainSkin, ExtractFileNameExcludeExt(mainSkin) + "#" + name + ".png");
    if (exists(own))
        return own;
    const std::string shared = FileBeside(mainSkin, name + ".png");
    return exists(shared) ? shared : std::string();
}

TPackageFiles PackageFiles(const TStrings &project, const TFileExists &exists)
{
    TPackageFiles files;
    // A missing file is left out of Project rather than kept in its place, so Project's positions
    // match PackageEntryName's 2i and 2i + 1 only while Missing is empty.
    for (int i = 0; i < project.Count(); ++i)
        for (const std::string &path : {project.Get(i), SkinPicturePath(project.Get(i))}) {
            if (exists(path))
                files.Project.push_back(path);
            else
                files.Missing += "\r" + path;
        }
    // Control pictures are looked up beside the first project file, the main skin; an empty
    // project has none.
    if (project.Count() > 0)
        for (const char *name : kControlPictures) {
            const std::string found = ControlPictureFile(project.Get(0), name, exists);
            if (!found.empty())
                files.Controls.push_back(found);
        }
    return files;
}

std::string PackageEntryName(const TStrings &project, int index, const std::string &entryName)
{
    const int count = project.Count();
    // With three project files, indexes 0 to 5 are project entries and 6 on are control pictures;
    // index 5 is odd, so it is the picture of project.Get(2).
    if (index >= 2 * count)
        return StrWordExtract(entryName, -1, TCharSet("#"), true);
    const bool picture = index % 2 == 1;
    if (index < 2)
        return picture ? "0.jpg" : "0.Skin";
    return PartNumber(project.Get(index / 2)) + (picture ? ".jpg" : ".Part");
}

std::string PackageSourceAt(const TPackageFiles &files, const std::string &package)
{
    struct stat target{};
    if (::stat(package.c_str(), &target) != 0)
        return {};
    for (const std::vector<std::string> *list : {&files.Project, &files.Controls})
        for (const std::string &source : *list) {
            struct stat st{};
            // Matching device and inode finds the same file under any path; stat follows symbolic
            // links, and sources it cannot read are skipped.
            if (::stat(source.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
                return source;
        }
    return {};
}

std::string ReplacedNonPackage(const std::string &package)
{
    if (FKind(package) != TFileKind::Regular)
        return {};
    std::string target = package;
    // The extension and ZIP checks and the returned path concern the file a link leads to; when
    // realpath fails, the given path is kept.
    if (char *resolved = ::realpath(package.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    return FIsInType(target, "Zuzez", TCharSet(",")) && IsZipFile(target) ? std::string() : target;
}

bool IsZipFile(const std::string &path)
{
    // A ZIP starts with its first entry's local header, or, when it has no
    // entries, with the end of its central directory.
    std::string head;
    ArchiveFile file(path);
    return file.isOpen() && file.readText(0, 4, head)
        && (head == std::string_view("PK\x03\x04", 4) || head == std::string_view("PK\x05\x06", 4));
}

std::string PackageOverSourceMessage(const std::string &source)
{
    return "The package cannot be written over \"" + source + "\", which it is made from.";
}

std::string PackageReplaceQuestion(const std::string &path)
{
    return "\"" + path + "\" already exists.\nDo you want to replace it?";
}
