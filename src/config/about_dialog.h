#pragma once
#include <QDialog>

class QPushButton;

// "About Lumbra Screensaver": who made the program and the libraries it
// uses, each with a "Website" link.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* owner = nullptr);

    QPushButton* OkButton = nullptr;
};
