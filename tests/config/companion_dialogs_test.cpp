/*
 * Checks the two small windows that go with the settings dialog, the folder browser and the about
 * box. For the browser it covers the layout, the chosen path and the flag that tells Select from
 * Cancel; for the about box, the texts and the website labels.
 */
#include "config/about_dialog.h"
#include "config/folder_browser.h"
#include "config_test_support.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

using namespace lumbra;

namespace
{

using CompanionDialogsTest = ConfigTest;

TEST_F(CompanionDialogsTest, TheFolderBrowserOffersHiddenFoldersAndTellsSelectFromCancel)
{
    WriteTestFile(Home / ".hidden game/bin/.keep", "");
    FolderBrowser browse;
    EXPECT_EQ(browse.windowTitle(), "Browse for Directory");
    EXPECT_EQ(browse.size(), QSize(464, 287));
    // "Select" ends at the middle and "Cancel" begins there, give or take the gap.
    EXPECT_LE(browse.selectButton->geometry().right(), 464 / 2);
    EXPECT_GE(browse.cancelButton->x(), 464 / 2);

    // The path goes in without a closing slash and comes back with one.
    browse.startAt(QString::fromStdString(Home / ".hidden game"));
    EXPECT_EQ(browse.selectedPath().toStdString(), Home / ".hidden game/");

    // The flag is read after the browser has closed, so each showing must start with it cleared.
    // Otherwise a Select from an earlier round would make a later Cancel look like a choice.
    browse.show();
    browse.cancelButton->click();
    EXPECT_FALSE(browse.wasSelected());
    browse.show();
    browse.selectButton->click();
    EXPECT_TRUE(browse.wasSelected());
    browse.show();
    EXPECT_FALSE(browse.wasSelected()) << "showing clears the flag";
    browse.close();
}

TEST_F(CompanionDialogsTest, TheAboutBoxCreditsTheLibrariesWithTheirLinks)
{
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About Lumbra Screensaver");
    EXPECT_EQ(about.size(), QSize(372, 364));
    QStringList texts;
    int websites = 0;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
        // Website labels are found by their accessible name, and the address is read from the
        // tooltip.
        if (label->accessibleName() == "Website") {
            ++websites;
            EXPECT_TRUE(label->toolTip().startsWith("https://")) << label->toolTip().toStdString();
        }
    }
    for (const char* line :
         {"About Lumbra Screensaver", "Main Application", "3rd Party Components", "3rd Party DLLs",
          "3rd Party Images"})
        EXPECT_TRUE(texts.contains(line)) << line;
    // filter() matches part of a text, so a library's name may stand inside a longer line, whereas
    // the headings above must match a whole label.
    for (const char* library : {"libpng", "libjpeg-turbo", "OpenAL", "Ogg Vorbis", "Qt", "libzip", "SimpleIni"})
        EXPECT_FALSE(texts.filter(library).isEmpty()) << library;
    EXPECT_GE(websites, 7);
    EXPECT_EQ(about.okButton->geometry().center().x(), 372 / 2);
}

} // namespace
