// Base classes of the tuning records and of the key records of keyed sections.
#pragma once

#include "config/ItemPrinter.h"

namespace Config {

// A tuning record: its only virtual operation is the debug dump. Flat records are never deleted
// through this base, hence the protected, non-virtual destructor.
class EISXMLParams {
  public:
    virtual void Print() const = 0;

  protected:
    EISXMLParams() = default;
    EISXMLParams(const EISXMLParams&) = default;
    EISXMLParams& operator=(const EISXMLParams&) = default;
    ~EISXMLParams() = default;
};

// A record stored in a keyed tree, owned through a base pointer and deleted through it.
class EISXMLKeyedParams : public EISXMLParams {
  public:
    virtual ~EISXMLKeyedParams() = default;

  protected:
    EISXMLKeyedParams() = default;
    EISXMLKeyedParams(const EISXMLKeyedParams&) = default;
    EISXMLKeyedParams& operator=(const EISXMLKeyedParams&) = default;
};

// A key record: integer items named like the XML attributes, every key -1 (any value) by default.
class EISXMLAttributes {
  public:
    virtual void Print() const = 0;

  protected:
    EISXMLAttributes() = default;
    EISXMLAttributes(const EISXMLAttributes&) = default;
    EISXMLAttributes& operator=(const EISXMLAttributes&) = default;
    ~EISXMLAttributes() = default;
};

// Gives Record (which derives from this) the Print of its items with Record::kPrintFormat.
template <typename Record, typename Base>
class PrintedRecord : public Base {
  public:
    void Print() const override {
        PrintItems(ItemsOf(static_cast<const Record&>(*this)), Record::kPrintFormat);
    }
};

}  // namespace Config
