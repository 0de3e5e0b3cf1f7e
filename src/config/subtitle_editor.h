#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace lumbra::inline config {

// The subtitle editor: the lines as plain text, "Ok" to take them, "Cancel"
// to keep the old ones, "Default" to load the data folder's default lines
// into the text.
class SubtitleEditor : public QDialog
{
    Q_OBJECT
public:
    explicit SubtitleEditor(QWidget* parent = nullptr);

    void setLines(const std::vector<std::string>& lines);
    // The text, one entry per line.
    std::vector<std::string> lines() const;
    // True when the editor was closed with "Ok".
    bool wasAccepted() const { return m_acceptedFlag; }

    // "Default": loads "SubtitlesDef.txt" into the text; without the file
    // the message "Error: Unable to load Default Subtitles" and the text stays.
    void onDefaultsClicked();

    QPlainTextEdit* linesEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_acceptedFlag = false;
};

// Opens the editor over parent with the subtitle lines; on "Ok" the lines
// are replaced and true is returned.
bool editSubtitles(QWidget* parent, std::vector<std::string>& lines);

} // namespace lumbra::inline config
