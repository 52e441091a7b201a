// Feeds arbitrary bytes to the skin picture loader. It either throws a
// runtime_error naming the file or gives a picture within the size limit,
// which stores as a JPEG and loads back at the same size.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QCoreApplication>

#include "editor/model/skin_file.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The JPEG reader is a plug-in, found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage picture;
    try {
        picture = DecodeSkinPicture(std::string_view(reinterpret_cast<const char *>(data), size), "fuzz.jpg");
    } catch (const std::runtime_error &e) {
        if (std::string(e.what()).rfind("Unable to load picture \"fuzz.jpg\": ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    if (picture.isNull() || int64_t(picture.width()) * picture.height() > kSkinPictureMaxPixels)
        __builtin_trap();

    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG"))
        __builtin_trap();
    // Let go of the picture first, so that the largest one is held once.
    const QSize decoded = picture.size();
    picture = QImage();
    const QImage back = DecodeSkinPicture(std::string_view(stored.constData(), size_t(stored.size())), "back.jpg");
    if (back.size() != decoded)
        __builtin_trap();
    return 0;
}
