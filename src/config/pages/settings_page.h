#pragma once
#include <QWidget>

namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline config {

// A page of the settings dialog: it owns its controls, fills them from the
// settings record and writes them back. Pages never reach into each other:
// what one page's change means for another goes through the frame.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Shows the settings in the page's controls.
    virtual void load(const Settings& settings) = 0;
    // Writes what the controls hold into settings.
    virtual void save(Settings& settings) const = 0;

signals:
    // The user finished an action on the page; after a mouse action the
    // frame takes the focus frame away.
    void actionDone();
    // A "Default" button put the page's defaults in place: the frame writes
    // every page into the settings record.
    void defaultsRestored();
};

} // namespace lumbra::inline config
