/*
 * Checks the shared driver registry: with nothing installed, kx4132::driver() answers an
 * EmulatedKx41 over KX41PRN in the application folder, and setDriver puts another driver in its
 * place.
 */
#include "kx4132/EmulatedKx41.h"
#include "platform/AppFolder.h"
#include "support/AppFixture.h"

#include <QFile>

using DriverRegistry = AppFixture;

TEST_F(DriverRegistry, DefaultIsTheEmulatedPrinterOfTheApplicationFolder) {
    auto* emulated = dynamic_cast<kx4132::EmulatedKx41*>(&kx4132::driver());
    ASSERT_NE(emulated, nullptr);
    EXPECT_EQ(emulated->folder(), platform::applicationFolder() + QStringLiteral("/KX41PRN"));
    EXPECT_EQ(kx4132::driver().IniciaPorta("COM1"), 1);
    // Opening the port must already have laid down the diary in that folder.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("KX41PRN/diario.log"))));
    EXPECT_EQ(&kx4132::driver(), emulated); // the same printer while the folder stays
    kx4132::driver().FechaPorta();
}

TEST_F(DriverRegistry, AnInstalledDriverTakesItsPlaceUntilRemoved) {
    kx4132::EmulatedKx41 other(path(QStringLiteral("outra")));
    kx4132::setDriver(&other);
    EXPECT_EQ(&kx4132::driver(), &other);
    // Passing nullptr brings back a default driver.
    kx4132::setDriver(nullptr);
    EXPECT_NE(&kx4132::driver(), &other);
}
