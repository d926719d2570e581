#pragma once

#include <QString>
#include <QVariantList>

namespace LargeContent {

constexpr int kFixtureFiles = 500;

// "fixture-0007.jar": the index in four digits.
QString fixtureFileName(int index);
// The store's selection key of a fixture mod: kind, no world, file name.
QString fixtureKey(int index);
// The authored file records, Fixture 0 to Fixture 499.
QVariantList fixtureFiles();

} // namespace LargeContent
