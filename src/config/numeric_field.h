#pragma once
#include <QLineEdit>

#include <cstdint>

// A one-line numeric field with a range: whole numbers, or real numbers shown
// with two decimals. A value outside the range (or text that is no number)
// turns the field red but is kept as typed, and storeFieldValue leaves the
// setting alone while it is red; Up and Down step the value by 1 within the
// range.
class TNumericField : public QLineEdit
{
    Q_OBJECT
public:
    TNumericField(double minimum, double maximum, bool real = false, QWidget* parent = nullptr);

    // What the field reads as: the number typed (0 for text that is no number).
    double Value() const;
    // The value as a whole number, for the integer settings.
    std::int64_t IntValue() const;
    // Shows value (two decimals for a real field).
    void SetValue(double value);
    // True while the text is a number within the range.
    bool InRange() const;

    double Minimum() const { return Lowest; }
    double Maximum() const { return Highest; }

signals:
    // The typed or stepped value changed.
    void ValueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ParsedValue(double& value) const;
    void ShowRange();

    double Lowest;
    double Highest;
    bool Real;
};
