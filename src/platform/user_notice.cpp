#include "platform/user_notice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int OpenBoxes = 0;
}

bool IsUnattended()
{
    const char* value = std::getenv("LUMBRA_UNATTENDED");
    return value && std::strcmp(value, "1") == 0;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    // A widget needs a QApplication; without one (or unattended) standard error is the only way out.
    if (IsUnattended() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A text that begins with its caption ("Error: ...") needs it only once.
        const bool captioned = text.compare(0, caption.size() + 1, caption + ":") == 0;
        std::string line = captioned ? text : caption + ": " + text;
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    ++OpenBoxes;
    struct TClosed {
        ~TClosed() { --OpenBoxes; }
    } closed;
    box.exec();
}

bool MessageBoxOpen() { return OpenBoxes > 0; }

void OpenWithApplication(const std::string& path)
{
    if (IsUnattended() || !QCoreApplication::instance())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
