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

namespace
{
const int ClientWidth = 372;
const int ClientHeight = 364;

struct TCredit {
    const char* Line;
    const char* Address; // null or empty: no "Website" link
};

struct TCreditGroup {
    const char* Heading;
    std::vector<TCredit> Credits;
};

std::vector<TCreditGroup> Credits(const char* webAddress)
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
         {{"FreeImage - picture decoding and encoding", "https://freeimage.sourceforge.io/"},
          {"Used under the FreeImage Public License Version 1.0", nullptr},
          {"OpenAL Soft - audio output", "https://openal-soft.org/"},
          {"Ogg Vorbis - music decoding", "https://xiph.org/vorbis/"},
          {"zlib - compression", "https://zlib.net/"}}},
        {"3rd Party Images",
         {{"None: every picture is drawn by the program's own code;", nullptr},
          {"the game's pictures come from your own installation.", nullptr}}},
    };
}

QLabel* WebsiteLink(const QString& address, QWidget* parent)
{
    auto* link = new QLabel(QString("<a href=\"%1\">Website</a>").arg(address), parent);
    link->setToolTip(address);
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setOpenExternalLinks(false);
    QObject::connect(link, &QLabel::linkActivated,
                     [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    return link;
}

QPixmap HeaderIcon()
{
    // A small block drawn here: three faces of a cube.
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(92, 160, 60));
    painter.drawPolygon(QPolygon({{16, 2}, {30, 9}, {16, 16}, {2, 9}}));
    painter.setBrush(QColor(134, 96, 67));
    painter.drawPolygon(QPolygon({{2, 9}, {16, 16}, {16, 30}, {2, 23}}));
    painter.setBrush(QColor(104, 74, 52));
    painter.drawPolygon(QPolygon({{16, 16}, {30, 9}, {30, 23}, {16, 30}}));
    return icon;
}
} // namespace

TFrmAbout::TFrmAbout(QWidget* owner, const std::string& webAddress) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("About Lumbra Screensaver");
    setFixedSize(ClientWidth, ClientHeight);

    auto* header = new QFrame(this);
    header->setGeometry(0, 0, ClientWidth, 52);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* icon = new QLabel(header);
    icon->setPixmap(HeaderIcon());
    icon->setGeometry(10, 10, 32, 32);
    icon->setAccessibleName("Lumbra icon");
    auto* title = new QLabel("About Lumbra Screensaver", header);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    title->setGeometry(52, 10, ClientWidth - 60, 32);

    auto* area = new QScrollArea(this);
    area->setGeometry(0, 52, ClientWidth, ClientHeight - 52 - 40);
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName("Credits");
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(3);
    for (const TCreditGroup& group : Credits(webAddress.c_str())) {
        auto* heading = new QLabel(group.Heading, list);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        rows->addWidget(heading);
        for (const TCredit& credit : group.Credits) {
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 0, 0, 0);
            QString text = credit.Line;
            if (text.startsWith("Lumbra Screensaver "))
                text += LumbraVersion;
            auto* label = new QLabel(text, row);
            label->setWordWrap(true);
            line->addWidget(label, 1);
            if (credit.Address && *credit.Address) {
                QLabel* link = WebsiteLink(credit.Address, row);
                // Screen readers hear which website the link leads to.
                link->setAccessibleName("Website");
                link->setAccessibleDescription(text);
                line->addWidget(link);
            }
            rows->addWidget(row);
        }
    }
    rows->addStretch(1);
    area->setWidget(list);
    area->setWidgetResizable(true);

    OkButton = new QPushButton("Ok", this);
    OkButton->resize(75, 25);
    OkButton->move(ClientWidth / 2 - OkButton->width() / 2, ClientHeight - 33);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}
