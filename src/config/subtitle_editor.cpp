#include "config/subtitle_editor.h"

#include "platform/user_notice.h"
#include "settings/settings.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QFrame* Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

TFrmSubtitles::TFrmSubtitles(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("FrmSubtitles");
    setWindowTitle("");
    setAccessibleName("Subtitle Editor");
    setFixedSize(513, 454);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* title = new QLabel("Subtitle Editor", header);
    QFont larger = title->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.6);
    larger.setBold(true);
    title->setFont(larger);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(title);
    headerLayout->addStretch();

    SubtitleList = new QPlainTextEdit(this);
    SubtitleList->setObjectName("SubtitleList");
    SubtitleList->setAccessibleName("Subtitles");
    SubtitleList->setLineWrapMode(QPlainTextEdit::NoWrap);
    SubtitleList->setFrameShape(QFrame::StyledPanel);
    SubtitleList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SubtitleList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SubtitleList->setFixedSize(481, 337);
    // Tab moves on to the buttons instead of typing a tab into the lines.
    SubtitleList->setTabChangesFocus(true);

    auto* defaults = new QPushButton("Default", this);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &TFrmSubtitles::Button3Click);
    connect(ok, &QPushButton::clicked, this, [this] {
        AcceptedFlag = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    layout->addWidget(Line(this));
    layout->addWidget(SubtitleList, 0, Qt::AlignHCenter);
    layout->addWidget(Line(this));
    auto* bottom = new QWidget(this);
    bottom->setLayout(buttons);
    layout->addWidget(bottom);
}

void TFrmSubtitles::SetLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    SubtitleList->setPlainText(text.join('\n'));
}

std::vector<std::string> TFrmSubtitles::Lines() const
{
    std::vector<std::string> lines;
    const QString text = SubtitleList->toPlainText();
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TFrmSubtitles::Button3Click()
{
    std::vector<std::string> lines;
    if (!LoadDefaultSubtitles(lines)) {
        ShowMessageBox("Error", "Error: Unable to load Default Subtitles");
        return;
    }
    SetLines(lines);
}

void TFrmSubtitles::showEvent(QShowEvent* event)
{
    AcceptedFlag = false;
    QDialog::showEvent(event);
}

bool EditSubtitles(QWidget* parent, std::vector<std::string>& lines)
{
    TFrmSubtitles editor(parent);
    editor.SetLines(lines);
    if (parent)
        editor.move(parent->frameGeometry().center() - editor.rect().center());
    editor.exec();
    if (!editor.Accepted())
        return false;
    lines = editor.Lines();
    return true;
}
