#pragma once
#include <QString>

class QTabWidget;
class QWidget;

namespace lumbra::inline config {

// Adds a page whose tab reads caption; the page and its tab are named
// spokenName for screen readers (caption when that is empty).
void addNamedPage(QTabWidget* pages, QWidget* page, const QString& caption, const QString& spokenName = {});

} // namespace lumbra::inline config
