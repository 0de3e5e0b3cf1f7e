#pragma once
#include <QDialog>

#include "lumbra_web_address.h"

#include <string>

class QPushButton;

namespace lumbra::inline config {

// "About Lumbra Screensaver": who made the program and the libraries it
// uses, each with a "Website" link; the program's own row has one only when
// the build names a web address.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr, const std::string& webAddress = LumbraWebAddress);

    QPushButton* okButton = nullptr;
};

} // namespace lumbra::inline config
