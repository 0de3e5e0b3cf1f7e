/*
 * Checks how a numeric field treats typed text, arrow keys and values set from code. The fixture
 * provides the Qt application that widgets need and skips the tests where there is no display. A
 * test builds a field from its two bounds and an optional flag for real numbers, changes it, then
 * reads back text, value, range state, colour or signals.
 */
#include <gtest/gtest.h>

#include "config/widgets/numeric_field.h"
#include "config_test_support.h"

#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

using namespace lumbra;

namespace
{
class NumericFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(EnsureWidgetsApplication());
    }

    static bool ShowsRed(const NumericField& field)
    {
        // The match is exact, so a different shade in the widget would count here as not red.
        return field.palette().color(QPalette::Base) == QColor(255, 100, 100);
    }

    static void Press(NumericField& field, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers before it returns, so the field has handled the key by then and the
        // event can live on the stack.
        QCoreApplication::sendEvent(&field, &press);
    }
};

TEST_F(NumericFieldTest, TypedTextIsKeptAndReadWhateverTheRange)
{
    struct Case {
        const char* Typed;
        bool Real;
        double Value;
        bool InRange;
    };
    // An angle field of 0 to 359 and a scale field of 0 to 359 with two decimals.
    const std::vector<Case> cases = {
        {"45", false, 45, true},     {"359", false, 359, true}, {"400", false, 400, false},
        {"-1", false, -1, false},    {"abc", false, 0, false},  {"", false, 0, false},
        {"1.25", true, 1.25, true},  {"0", true, 0, true},      {"360.5", true, 360.5, false},
        {"1.5", false, 0, false},    {" 7 ", false, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        NumericField field(0, 359, c.Real);
        field.setText(c.Typed);
        EXPECT_EQ(field.text().toStdString(), c.Typed);
        EXPECT_DOUBLE_EQ(field.value(), c.Value);
        EXPECT_EQ(field.inRange(), c.InRange);
        EXPECT_EQ(ShowsRed(field), !c.InRange);
    }
}

TEST_F(NumericFieldTest, ArrowKeysStepByOneWithinTheRange)
{
    NumericField field(1, 255);
    field.setValue(254);
    Press(field, Qt::Key_Up);
    EXPECT_EQ(field.text(), "255");
    Press(field, Qt::Key_Up);
    EXPECT_EQ(field.text(), "255");
    field.setValue(2);
    Press(field, Qt::Key_Down);
    Press(field, Qt::Key_Down);
    EXPECT_EQ(field.text(), "1");
    // From a value out of range the step comes back into it.
    field.setText("900");
    // One step down from 900 is 899, still above 255, so the result is the upper bound.
    Press(field, Qt::Key_Down);
    EXPECT_EQ(field.text(), "255");
    EXPECT_FALSE(ShowsRed(field));
}

TEST_F(NumericFieldTest, RealFieldsShowTwoDecimalsAndEveryChangeIsSignalled)
{
    NumericField field(0, 359, true);
    std::vector<double> changes;
    QObject::connect(&field, &NumericField::valueChanged, [&changes](double value) { changes.push_back(value); });
    field.setValue(1);
    EXPECT_EQ(field.text(), "1.00");
    field.setText("2.5");
    // Exactly one signal for each change, whether it came through setValue or setText.
    EXPECT_EQ(changes, (std::vector<double>{1, 2.5}));
}
} // namespace
