/*
 * Builds a fixed-size window that lists the program's credits in a scrolling column between a
 * white header and an Ok button. The text comes from a table of groups made by credits(), which
 * the constructor walks once, turning each group into a bold heading and each entry into a row. An
 * entry with an address also gets a link from websiteLink, which hands the click to the desktop's
 * browser. The table holds plain pointers, so the web address passed in must stay alive until the
 * rows are built.
 */
#include "config/about_dialog.h"

#include "lumbra_version.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace lumbra::inline config {

namespace
{
const int kClientWidth = 372;
const int kClientHeight = 364;

struct Credit {
    const char* line;
    const char* address; // null or empty: no "Website" link
};

struct CreditGroup {
    const char* heading;
    std::vector<Credit> credits;
};

// webAddress is stored as a pointer and not copied, so the result must not outlive the string
// behind it. An empty string is fine and simply gives the first row no link.
std::vector<CreditGroup> credits(const char* webAddress)
{
    return {
        {"Main Application",
         {{"Lumbra Screensaver " /* version appended */, webAddress},
          {"Programming, pictures and font by the Lumbra developers", nullptr}}},
        {"3rd Party Components",
         {{"Qt - application framework and dialogs", "https://www.qt.io/"},
          {"SimpleIni - settings file reader and writer", "https://github.com/brofield/simpleini"},
          {"libzip - zip archive reader", "https://libzip.org/"}}},
        {"3rd Party DLLs",
         {{"libpng - PNG pictures, through Qt's image readers", "https://www.libpng.org/pub/png/libpng.html"},
          {"libjpeg-turbo - JPEG pictures, through Qt's image readers", "https://libjpeg-turbo.org/"},
          {"OpenAL Soft - audio output", "https://openal-soft.org/"},
          {"Ogg Vorbis - music decoding", "https://xiph.org/vorbis/"},
          {"zlib - compression", "https://zlib.net/"}}},
        {"3rd Party Images",
         {{"None: every picture is drawn by the program's own code;", nullptr},
          {"the game's pictures come from your own installation.", nullptr}}},
    };
}

QLabel* websiteLink(const QString& address, QWidget* parent)
{
    auto* link = new QLabel(QString("<a href=\"%1\">Website</a>").arg(address), parent);
    link->setToolTip(address);
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links on, QLabel would open the address itself and not emit linkActivated, and
    // the handler below would never run.
    link->setOpenExternalLinks(false);
    QObject::connect(link, &QLabel::linkActivated,
                     [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    return link;
}

QPixmap headerIcon()
{
    // A small block drawn here: three faces of a cube.
    QPixmap icon(32, 32);
    // A new pixmap starts with undefined contents, so the corners outside the cube must be cleared
    // first.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(92, 160, 60));
    // The three faces meet at (16, 16) and share their edges. The top is a diamond from y 2 to 16,
    // and each side face drops 14 pixels from it, for example from (2, 9) to (2, 23).
    painter.drawPolygon(QPolygon({{16, 2}, {30, 9}, {16, 16}, {2, 9}}));
    painter.setBrush(QColor(134, 96, 67));
    painter.drawPolygon(QPolygon({{2, 9}, {16, 16}, {16, 30}, {2, 23}}));
    painter.setBrush(QColor(104, 74, 52));
    painter.drawPolygon(QPolygon({{16, 16}, {30, 9}, {30, 23}, {16, 30}}));
    return icon;
}
} // namespace

AboutDialog::AboutDialog(QWidget* owner, const std::string& webAddress) : QDialog(owner)
{
    // These flags replace the default ones, so the title bar gets only what is named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("About Lumbra Screensaver");
    setFixedSize(kClientWidth, kClientHeight);

    auto* header = new QFrame(this);
    header->setGeometry(0, 0, kClientWidth, 52);
    // Without this the frame would not paint its palette's Window colour and the white would not
    // show.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* icon = new QLabel(header);
    icon->setPixmap(headerIcon());
    icon->setGeometry(10, 10, 32, 32);
    icon->setAccessibleName("Lumbra icon");
    auto* title = new QLabel("About Lumbra Screensaver", header);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    title->setGeometry(52, 10, kClientWidth - 60, 32);

    auto* area = new QScrollArea(this);
    // The area fills what the 52 pixel header and the 40 pixel button strip leave: 364 - 52 - 40 =
    // 272 pixels.
    area->setGeometry(0, 52, kClientWidth, kClientHeight - 52 - 40);
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName("Credits");
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(3);
    for (const CreditGroup& group : credits(webAddress.c_str())) {
        auto* heading = new QLabel(group.heading, list);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        rows->addWidget(heading);
        for (const Credit& credit : group.credits) {
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 0, 0, 0);
            QString text = credit.line;
            // This test must match the start of the first entry in credits(), including the space
            // at its end; otherwise the row loses its version.
            if (text.startsWith("Lumbra Screensaver "))
                text += LumbraVersion;
            auto* label = new QLabel(text, row);
            label->setWordWrap(true);
            // The stretch of 1 gives the label all spare width, which keeps the link at the right
            // edge of the row.
            line->addWidget(label, 1);
            if (credit.address && *credit.address) {
                QLabel* link = websiteLink(credit.address, row);
                // Screen readers hear which website the link leads to.
                link->setAccessibleName("Website");
                link->setAccessibleDescription(text);
                line->addWidget(link);
            }
            rows->addWidget(row);
        }
    }
    // Takes up spare height, so short content stays together at the top and is not spread over the
    // area.
    rows->addStretch(1);
    area->setWidget(list);
    // Lets the column follow the width of the view, which the word-wrapped labels need to break
    // their lines there.
    area->setWidgetResizable(true);

    okButton = new QPushButton("Ok", this);
    okButton->resize(75, 25);
    // Depends on the resize above, since it centres by the button's width: 372 / 2 - 75 / 2 = 149.
    // The top at 331 leaves 8 pixels below the 25 pixel button.
    okButton->move(kClientWidth / 2 - okButton->width() / 2, kClientHeight - 33);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace lumbra::inline config
