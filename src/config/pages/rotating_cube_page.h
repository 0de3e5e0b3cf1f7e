#pragma once
#include "config/pages/block_mode_page.h"

namespace lumbra::inline config {

// The rotating cube's general mode page.
class RotatingCubePage : public BlockModePage
{
    Q_OBJECT
public:
    RotatingCubePage(Settings& settings, PreviewControl* preview);

    void onDefaultsClicked();

    QPushButton* defaultsButton = nullptr;
};

} // namespace lumbra::inline config
