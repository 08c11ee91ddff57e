// The start-up banner written at the very start of every CreateAlgo.
#pragma once

void WriteStartupBanner();
