#pragma once
// Settings writes whose failure the operator must hear of: a value that only seems
// stored would be lost at the next start.
#include <QString>

// Stores value (the "*%*" of LeGravaIni for an empty one); false when the settings
// file did not take it.
bool storeSetting(const QString& section, const QString& key, const QString& value);

// Tells the operator that the settings file did not take what was to be stored.
void tellSettingsNotStored();
