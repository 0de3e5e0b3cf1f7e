/*
 * Lets the user edit a list of subtitle lines as one block of plain text in a modal dialog.
 * editSubtitles copies the caller's list into the text box, runs the dialog and copies the text
 * back only if Ok was what closed it. Default replaces just the text, so its lines too reach the
 * caller only through Ok.
 */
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

namespace lumbra::inline config {

namespace
{
QFrame* line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

SubtitleEditor::SubtitleEditor(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("SubtitleEditor");
    setWindowTitle("");
    setAccessibleName("Subtitle Editor");
    setFixedSize(513, 454);

    auto* header = new QWidget(this);
    // A child widget does not paint its own background unless asked, so without this the white
    // palette would not show.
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

    linesEdit = new QPlainTextEdit(this);
    linesEdit->setObjectName("SubtitleList");
    linesEdit->setAccessibleName("Subtitles");
    linesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    linesEdit->setFrameShape(QFrame::StyledPanel);
    linesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linesEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    linesEdit->setFixedSize(481, 337);
    // Tab moves on to the buttons instead of typing a tab into the lines.
    linesEdit->setTabChangesFocus(true);

    auto* defaults = new QPushButton("Default", this);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &SubtitleEditor::onDefaultsClicked);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Set before accept() ends exec(), because editSubtitles decides by this flag.
        m_acceptedFlag = true;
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
    layout->addWidget(line(this));
    layout->addWidget(linesEdit, 0, Qt::AlignHCenter);
    layout->addWidget(line(this));
    // The outer layout has no side margins. As the layout of its own widget the button row gets
    // the style's default margins, which a nested layout would not.
    auto* bottom = new QWidget(this);
    bottom->setLayout(buttons);
    layout->addWidget(bottom);
}

// Replaces the whole text. An entry that itself contains a newline comes back from lines() as two.
void SubtitleEditor::setLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    linesEdit->setPlainText(text.join('\n'));
}

std::vector<std::string> SubtitleEditor::lines() const
{
    std::vector<std::string> lines;
    const QString text = linesEdit->toPlainText();
    // Splitting an empty text would give one empty entry, so an emptied editor returns an empty
    // list here. Other blank lines are kept: "a\n" gives "a" and "".
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void SubtitleEditor::onDefaultsClicked()
{
    std::vector<std::string> lines;
    if (!loadDefaultSubtitles(lines)) {
        showMessageBox("Error", "Error: Unable to load Default Subtitles");
        return;
    }
    setLines(lines);
}

void SubtitleEditor::showEvent(QShowEvent* event)
{
    // Each showing starts as not accepted, so an earlier Ok cannot count for a later Cancel.
    m_acceptedFlag = false;
    QDialog::showEvent(event);
}

bool editSubtitles(QWidget* parent, std::vector<std::string>& lines)
{
    SubtitleEditor editor(parent);
    editor.setLines(lines);
    // Centres the editor on the parent's frame: with that centre at (500, 400) and the editor's
    // own at (256, 226), it moves to (244, 174).
    if (parent)
        editor.move(parent->frameGeometry().center() - editor.rect().center());
    editor.exec();
    if (!editor.wasAccepted())
        return false;
    lines = editor.lines();
    return true;
}

} // namespace lumbra::inline config
