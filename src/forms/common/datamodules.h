#pragma once

#include <memory>

namespace data {
class TFrm_DataModule_Firma;
class TFrm_DataModule;
} // namespace data

namespace forms {

class TFrm_Cari_Kart;

// The data modules, made when the sign-in dialog is created and kept by the
// start-up until the program ends; every window that works on them is handed
// them when it is made.
struct DataModules {
    DataModules();
    ~DataModules();
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;

    std::unique_ptr<data::TFrm_DataModule_Firma> firma;
    std::unique_ptr<data::TFrm_DataModule> company;
    // The receivable card while it is open on the company module: the
    // program's end undoes its work. The card sets and clears it itself.
    TFrm_Cari_Kart* card = nullptr;
};

} // namespace forms
