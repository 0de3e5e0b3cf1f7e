/*
 * Keeps a number as the text of a line edit, with no separate copy of the value. SetValue writes
 * that text, and Value, IntValue and InRange read it back through ParsedValue. A text change
 * repaints the background before it emits ValueChanged, so listeners find the colour already
 * settled.
 */
#include "config/numeric_field.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPalette>

#include <algorithm>
#include <cmath>

TNumericField::TNumericField(double minimum, double maximum, bool real, QWidget* parent)
    : QLineEdit(parent), Lowest(minimum), Highest(maximum), Real(real)
{
    SetValue(minimum);
    connect(this, &QLineEdit::textChanged, this, [this] {
        ShowRange();
        emit ValueChanged(Value());
    });
}

bool TNumericField::ParsedValue(double& value) const
{
    bool ok = false;
    const QString typed = text().trimmed();
    // The C locale and the user's locale are both accepted for the decimal separator.
    value = Real ? typed.toDouble(&ok) : static_cast<double>(typed.toLongLong(&ok));
    if (!ok && Real)
        value = locale().toDouble(typed, &ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    return ok;
}

double TNumericField::Value() const
{
    double value = 0;
    ParsedValue(value);
    return value;
}

std::int64_t TNumericField::IntValue() const { return static_cast<std::int64_t>(std::llround(Value())); }

void TNumericField::SetValue(double value)
{
    setText(Real ? QString::number(value, 'f', 2) : QString::number(static_cast<qlonglong>(std::llround(value))));
    // setText emits nothing when the text stays the same, and the constructor gets here before its
    // connect, so the colour is refreshed directly.
    ShowRange();
}

bool TNumericField::InRange() const
{
    double value = 0;
    return ParsedValue(value) && value >= Lowest && value <= Highest;
}

void TNumericField::ShowRange()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, InRange() ? QPalette().color(QPalette::Base) : QColor(255, 100, 100));
    setPalette(colours);
}

void TNumericField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const double step = key == Qt::Key_Up ? 1 : -1;
        // In a field from 1 to 10, Up on a typed 50 gives 51, clamped to 10.
        SetValue(std::clamp(Value() + step, Lowest, Highest));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
