#pragma once

#include "tqmesh/export.h"
#include "tqmesh/nastranentry.h"

#include <memory>
#include <string>
#include <vector>

namespace vnmesh {

// Reads the free-field bulk data of a NASTRAN file: the lines after "BEGIN BULK" (all lines when
// there is none) up to "ENDDATA", without comment lines ("$") and empty ones; a card is split at
// commas, its first field the card name. GRID and element cards (CROD, CBAR, CTRIA3, CQUAD4,
// CTETRA, CPENTA, CHEXA) are the model; every other card is one entry, in file order. A property
// card (its name starting with "P") selects the elements whose property id is its id: those of
// the first such element's dimension (1 rods and bars, 2 shells, 3 solids).
class TQMESH_API NastranReader {
public:
    // Records "vnmesh::NastranReader::NastranReader(#reader, path)", then reads the file: one that
    // cannot be opened fails with "Cannot_open_file" (the path as detail), a card it cannot split
    // or a model card whose ids are not ints with "Error_parsing_file".
    explicit NastranReader(const std::wstring& path);
    virtual ~NastranReader();

    // The entries in file order, shared with their callers.
    std::vector<std::shared_ptr<NastranEntry>>& getEntries();

    std::vector<std::shared_ptr<NastranEntry>> entries;
};

}  // namespace vnmesh
