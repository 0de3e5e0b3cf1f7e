#pragma once
#include <QLineEdit>

#include <cstdint>

namespace lumbra::inline config {

// A one-line numeric field with a range: whole numbers, or real numbers shown
// with two decimals. A value outside the range (or text that is no number)
// turns the field red but is kept as typed, and storeFieldValue leaves the
// setting alone while it is red; Up and Down step the value by 1 within the
// range.
class NumericField : public QLineEdit
{
    Q_OBJECT
public:
    NumericField(double minimum, double maximum, bool real = false, QWidget* parent = nullptr);

    // What the field reads as: the number typed (0 for text that is no number).
    double value() const;
    // The value as a whole number, for the integer settings.
    std::int64_t intValue() const;
    // Shows value (two decimals for a real field).
    void setValue(double value);
    // True while the text is a number within the range.
    bool inRange() const;

    double minimum() const { return m_lowest; }
    double maximum() const { return m_highest; }

signals:
    // The typed or stepped value changed.
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool parsedValue(double& value) const;
    void showRange();

    double m_lowest;
    double m_highest;
    bool m_real;
};

} // namespace lumbra::inline config
