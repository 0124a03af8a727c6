#pragma once

namespace data {

// A receivable's stored state (BELVOR.DURUMU), as the card's "Durumu" offers it.
constexpr int kActiveState = 1; // "Aktif"
constexpr int kClosedState = 2; // "Kapandı"

} // namespace data
