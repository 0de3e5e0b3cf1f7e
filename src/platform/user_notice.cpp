#include "platform/user_notice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumbra::inline platform {

bool isUnattended()
{
    const char* value = std::getenv("LUMBRA_UNATTENDED");
    return value && std::strcmp(value, "1") == 0;
}

void showMessageBox(const std::string& caption, const std::string& text)
{
    // A widget needs a QApplication; without one (or unattended) standard error is the only way out.
    if (isUnattended() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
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
    box.exec();
}

bool isMessageBoxOpen()
{
    // The application keeps the stack of open modal windows: a box shown by
    // showMessageBox is on top of it until it closes, even above a modal dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

void openWithApplication(const std::string& path)
{
    if (isUnattended() || !QCoreApplication::instance())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace lumbra::inline platform
