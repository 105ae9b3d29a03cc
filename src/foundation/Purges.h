#pragma once
// Start-up purges of old logged checks and old copy files.
void ExcluiChequesAntigos();
void ExcluiCopiasAntigas();
