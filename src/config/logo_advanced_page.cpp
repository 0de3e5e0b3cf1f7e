// The logo's "Advanced" mode page: the block map the logo is built of and
// the options of its fall.
#include "config/logo_advanced_page.h"

#include "config/block_map_editor.h"
#include "config/numeric_field.h"
#include "config/setting_values.h"
#include "settings/settings.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace
{
const char* const DefaultMap = "Lumbra_Data/Images/Minecraft_Logo_Default.png";

// One row describes one numeric field. Setting is a pointer to member, which lets a single loop
// wire each field to its own 16-bit option.
struct TFallOption {
    const char* Label;
    const char* Hint;
    const char* Before; // text before the field, or null
    const char* Name;
    std::uint16_t TOptions::*Setting;
};

// The order must match the fields array in the constructor, which pairs the rows with the member
// pointers by index.
const TFallOption FallOptions[] = {
    {"Random Fall Chance*", "How much of a chance for a block to fall this frame", "2 in", "RandomFallChance",
     &TOptions::FallChance},
    {"Random Fall Spread*",
     "How likley a blocks chance is to be picked. Lower chance(Higher valve) equals greater spread.", "1 in",
     "RandomFallSpread", &TOptions::FallSpread},
    {"Fall Speed*", "How fast a block will fall.", nullptr, "FallSpeed", &TOptions::FallSpeed},
};
} // namespace

LogoAdvancedPage::LogoAdvancedPage(TOptions& settings) : Settings(settings)
{
    QWidget* page = this;
    page->setObjectName("ModePage3");

    auto* mapLabel = new QLabel("Block Map", page);
    mapLabel->setGeometry(8, 4, 200, 16);
    auto* bevel = new QFrame(page);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(4, 22, 436, 84);
    bevel->setAccessibleName("Block Map frame");
    // The editor is given the page's own BlockMap, so loading a map into that member changes what
    // the editor works on.
    BlockMapImage = new TBlockMapEditor(BlockMap, bevel);
    BlockMapImage->move(2, 2);
    mapLabel->setBuddy(BlockMapImage);

    auto* group = new QGroupBox("Fall Options", page);
    group->setGeometry(8, 112, 393, 140);
    // Filled in by the loop below, one for each row of FallOptions. A new option needs an entry in
    // both arrays and a higher loop limit.
    TNumericField** fields[] = {&RandomFallChance, &RandomFallSpread, &FallSpeed};
    for (int i = 0; i < 3; ++i) {
        const TFallOption& option = FallOptions[i];
        // Rows are 38 pixels apart: 18, 56 and 94. The last field then ends at 94 + 17 + 22 = 133,
        // inside the group's height of 140.
        const int y = 18 + i * 38;
        auto* label = new QLabel(option.Label, group);
        label->setGeometry(12, y, 160, 16);
        label->setToolTip(option.Hint);
        // A field with text before it starts at 12 + 28 = 40, one without at 12.
        int x = 12;
        if (option.Before) {
            (new QLabel(option.Before, group))->setGeometry(x, y + 20, 24, 16);
            x += 28;
        }
        // The upper limit is the largest value the 16-bit option can hold, and the lower one keeps
        // out 0.
        auto* field = new TNumericField(1, 65535, false, group);
        field->setObjectName(option.Name);
        field->setAccessibleName(option.Label);
        field->setToolTip(option.Hint);
        field->setGeometry(x, y + 17, 70, 22);
        label->setBuddy(field);
        *fields[i] = field;
        // Stored at once, so a running preview's logo follows.
        const auto setting = option.Setting;
        // The lambda runs long after the loop has ended, so it takes the field and the member
        // pointer by value.
        connect(field, &TNumericField::ValueChanged, this,
                [this, field, setting] { storeFieldValue(*field, Settings.*setting); });
    }

    Button5 = new QPushButton("Default", page);
    Button5->setObjectName("Button5");
    Button5->setGeometry(326, 258, 75, 25);
    Button5->setAutoDefault(false);
    connect(Button5, &QPushButton::clicked, this, &LogoAdvancedPage::Button5Click);
}

void LogoAdvancedPage::load(const TOptions& settings)
{
    RandomFallChance->SetValue(settings.FallChance);
    RandomFallSpread->SetValue(settings.FallSpread);
    FallSpeed->SetValue(settings.FallSpeed);
    // The map comes from a file, not from the settings record; save accordingly writes the three
    // fall options and no map.
    BlockMap.LoadBlockMap(BlockMapFileToLoad());
}

void LogoAdvancedPage::save(TOptions& settings) const
{
    storeFieldValue(*RandomFallChance, settings.FallChance);
    storeFieldValue(*RandomFallSpread, settings.FallSpread);
    storeFieldValue(*FallSpeed, settings.FallSpeed);
}

// With the texts before the fields, the first two defaults read "2 in 5" and "1 in 100". The
// settings are not written here by name: the fields' ValueChanged connections and save do that.
void LogoAdvancedPage::Button5Click()
{
    RandomFallChance->SetValue(5);
    RandomFallSpread->SetValue(100);
    FallSpeed->SetValue(700);
    emit defaultsRestored();
    BlockMap.LoadBlockMap(DefaultMap);
    // The new map was loaded into BlockMap, not through the editor, so the editor is asked to
    // repaint.
    BlockMapImage->update();
}
