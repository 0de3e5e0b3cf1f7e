/*
 * Judges a trimmed name: an inner space passes it at once, otherwise neighbouring characters
 * decide, then underscores.
 */
#include "support/spoken_names.h"

namespace lumbra {

bool looksLikeIdentifier(const QString& name)
{
    const QString word = name.trimmed();
    if (word.contains(' '))
        return false;
    // Starts at 1 so that word[i - 1] exists.
    for (int i = 1; i < word.size(); ++i) {
        const QChar before = word[i - 1], at = word[i];
        if ((before.isLower() && at.isUpper()) || (before.isLetter() && at.isDigit()) ||
            (before.isDigit() && at.isLetter()))
            return true;
    }
    return word.contains('_');
}

} // namespace lumbra
