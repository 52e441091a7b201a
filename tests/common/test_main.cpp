#include <cstring>
#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

// Creates the application object only when tests run: listing the tests
// (which CTest does to discover them) needs no display and no Qt at all.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            listing = true;
    std::unique_ptr<QApplication> app;
    if (!listing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));
    }
    return RUN_ALL_TESTS();
}
