/*
 * Keeps the number as the line's text and parses it anew whenever value, intValue or inRange is
 * called. Typing, stepping and setValue all work on that text, and a change of it recolours the
 * field and emits valueChanged.
 */
#include "config/widgets/numeric_field.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace lumbra::inline config {

NumericField::NumericField(double minimum, double maximum, bool real, QWidget* parent)
    : QLineEdit(parent), m_lowest(minimum), m_highest(maximum), m_real(real)
{
    setValue(minimum);
    // Connected after the first setValue, so filling in the minimum emits no valueChanged.
    connect(this, &QLineEdit::textChanged, this, [this] {
        showRange();
        emit valueChanged(value());
    });
}

bool NumericField::parsedValue(double& value) const
{
    bool ok = false;
    const QString typed = text().trimmed();
    // The C locale and the user's locale are both accepted for the decimal separator.
    value = m_real ? typed.toDouble(&ok) : static_cast<double>(typed.toLongLong(&ok));
    if (!ok && m_real)
        value = locale().toDouble(typed, &ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    return ok;
}

double NumericField::value() const
{
    double value = 0;
    parsedValue(value);
    return value;
}

std::int64_t NumericField::intValue() const { return static_cast<std::int64_t>(std::llround(value())); }

void NumericField::setValue(double value)
{
    setText(m_real ? QString::number(value, 'f', 2) : QString::number(static_cast<qlonglong>(std::llround(value))));
    // setText signals only a text that differs, so the colour is brought up to date here as well.
    showRange();
}

bool NumericField::inRange() const
{
    double value = 0;
    return parsedValue(value) && value >= m_lowest && value <= m_highest;
}

void NumericField::showRange()
{
    QPalette colours = palette();
    // The default palette supplies the normal background, as this field's own may already be red.
    colours.setColor(QPalette::Base, inRange() ? QPalette().color(QPalette::Base) : QColor(255, 100, 100));
    setPalette(colours);
}

void NumericField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const double step = key == Qt::Key_Up ? 1 : -1;
        // A number out of range returns to the nearest limit: with 1 to 255, 300 becomes 255 on
        // either key.
        setValue(std::clamp(value() + step, m_lowest, m_highest));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace lumbra::inline config
