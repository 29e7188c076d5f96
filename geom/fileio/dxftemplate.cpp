/*
 * Writes the fixed parts of a DXF file from tables of compact text records. writeHeader and
 * writeSection walk a table and give the records to writeGroups, which cuts them into groups with
 * nextGroup and passes these to writeTemplateValue. A value in parentheses is replaced by an entry
 * of the caller's Values; the others are written as they stand, padded by group code. The order of
 * the sections is partly the caller's task: header first, then classes, tables and blocks, then
 * its own entities, and the objects last.
 */
#include "dxftemplate.h"

#include <iomanip>
#include <string_view>

namespace vngeom::dxftemplate {

namespace {

// The records in the notation code=value, groups separated by a blank; a value runs up to the
// blank before the next code.
// The header variables, each its name and groups.
const char* const dxftemplateHeader[] = {
    "$ACADVER 1=AC1012",
    "$DWGCODEPAGE 3=ansi_1252",
    "$INSBASE 10=0.0 20=0.0 30=0.0",
    "$EXTMIN 10=(xmin) 20=(ymin) 30=0.0",
    "$EXTMAX 10=(xmax) 20=(ymax) 30=0.0",
    "$LIMMIN 10=0.0 20=0.0",
    "$LIMMAX 10=0.0 20=0.0",
    "$ORTHOMODE 70=0",
    "$REGENMODE 70=1",
    "$FILLMODE 70=1",
    "$QTEXTMODE 70=0",
    "$MIRRTEXT 70=1",
    "$DRAGMODE 70=2",
    "$LTSCALE 40=1.0",
    "$OSMODE 70=0",
    "$ATTMODE 70=1",
    "$TEXTSIZE 40=3.5",
    "$TRACEWID 40=0.05",
    "$TEXTSTYLE 7=STANDARD",
    "$CLAYER 8=0",
    "$CELTYPE 6=CONTINUOUS",
    "$CECOLOR 62=256",
    "$CELTSCALE 40=1.0",
    "$DELOBJ 70=1",
    "$DISPSILH 70=0",
    "$DIMSCALE 40=1.0",
    "$DIMASZ 40=0.0",
    "$DIMEXO 40=0.0",
    "$DIMDLI 40=0.38",
    "$DIMRND 40=0.0",
    "$DIMDLE 40=0.0",
    "$DIMEXE 40=0.18",
    "$DIMTP 40=0.0",
    "$DIMTM 40=0.0",
    "$DIMTXT 40=2.5",
    "$DIMCEN 40=0.09",
    "$DIMTSZ 40=0.0",
    "$DIMTOL 70=0",
    "$DIMLIM 70=0",
    "$DIMTIH 70=1",
    "$DIMTOH 70=1",
    "$DIMSE1 70=0",
    "$DIMSE2 70=0",
    "$DIMTAD 70=1",
    "$DIMZIN 70=0",
    "$DIMBLK 1=",
    "$DIMASO 70=1",
    "$DIMSHO 70=1",
    "$DIMPOST 1=",
    "$DIMAPOST 1=",
    "$DIMALT 70=0",
    "$DIMALTD 70=2",
    "$DIMALTF 40=0.0394",
    "$DIMLFAC 40=1.0",
    "$DIMTOFL 70=0",
    "$DIMTVP 40=0.0",
    "$DIMTIX 70=0",
    "$DIMSOXD 70=0",
    "$DIMSAH 70=0",
    "$DIMBLK1 1=",
    "$DIMBLK2 1=",
    "$DIMSTYLE 2=STANDARD",
    "$DIMCLRD 70=0",
    "$DIMCLRE 70=0",
    "$DIMCLRT 70=0",
    "$DIMTFAC 40=1.0",
    "$DIMGAP 40=0.0",
    "$DIMJUST 70=0",
    "$DIMSD1 70=0",
    "$DIMSD2 70=0",
    "$DIMTOLJ 70=1",
    "$DIMTZIN 70=0",
    "$DIMALTZ 70=0",
    "$DIMALTTZ 70=0",
    "$DIMFIT 70=3",
    "$DIMUPT 70=0",
    "$DIMUNIT 70=2",
    "$DIMDEC 70=4",
    "$DIMTDEC 70=4",
    "$DIMALTU 70=2",
    "$DIMALTTD 70=2",
    "$DIMTXSTY 7=STANDARD",
    "$DIMAUNIT 70=0",
    "$LUNITS 70=2",
    "$LUPREC 70=4",
    "$SKETCHINC 40=0.1",
    "$FILLETRAD 40=0.0",
    "$AUNITS 70=0",
    "$AUPREC 70=0",
    "$MENU 1=acad",
    "$ELEVATION 40=0.0",
    "$PELEVATION 40=0.0",
    "$THICKNESS 40=0.0",
    "$LIMCHECK 70=0",
    "$BLIPMODE 70=1",
    "$CHAMFERA 40=0.0",
    "$CHAMFERB 40=0.0",
    "$CHAMFERC 40=0.0",
    "$CHAMFERD 40=0.0",
    "$SKPOLY 70=0",
    "$TDCREATE 40=0.000000000",
    "$TDUPDATE 40=0.000000000",
    "$TDINDWG 40=0.0000000000",
    "$TDUSRTIMER 40=0.0000000000",
    "$USRTIMER 70=1",
    "$ANGBASE 50=0.0",
    "$ANGDIR 70=0",
    "$PDMODE 70=0",
    "$PDSIZE 40=-1.0",
    "$PLINEWID 40=0.0",
    "$COORDS 70=0",
    "$SPLFRAME 70=0",
    "$SPLINETYPE 70=6",
    "$SPLINESEGS 70=8",
    "$ATTDIA 70=0",
    "$ATTREQ 70=1",
    "$HANDLING 70=1",
    "$HANDSEED 5=(seed)",
    "$SURFTAB1 70=6",
    "$SURFTAB2 70=6",
    "$SURFTYPE 70=6",
    "$SURFU 70=6",
    "$SURFV 70=6",
    "$UCSNAME 2=",
    "$UCSORG 10=0.0 20=0.0 30=0.0",
    "$UCSXDIR 10=1.0 20=0.0 30=0.0",
    "$UCSYDIR 10=0.0 20=1.0 30=0.0",
    "$PUCSNAME 2=",
    "$PUCSORG 10=0.0 20=0.0 30=0.0",
    "$PUCSXDIR 10=1.0 20=0.0 30=0.0",
    "$PUCSYDIR 10=0.0 20=1.0 30=0.0",
    "$USERI1 70=0",
    "$USERI2 70=0",
    "$USERI3 70=0",
    "$USERI4 70=0",
    "$USERI5 70=0",
    "$USERR1 40=0.0",
    "$USERR2 40=0.0",
    "$USERR3 40=0.0",
    "$USERR4 40=0.0",
    "$USERR5 40=0.0",
    "$WORLDVIEW 70=1",
    "$SHADEDGE 70=3",
    "$SHADEDIF 70=70",
    "$TILEMODE 70=1",
    "$MAXACTVP 70=16",
    "$PINSBASE 10=0.0 20=0.0 30=0.0",
    "$PLIMCHECK 70=0",
    "$PEXTMIN 10=1.0000000000E+20 20=1.0000000000E+20 30=1.0000000000E+20",
    "$PEXTMAX 10=-1.0000000000E+20 20=-1.0000000000E+20 30=-1.0000000000E+20",
    "$PLIMMIN 10=0.0 20=0.0",
    "$PLIMMAX 10=12.0 20=9.0",
    "$UNITMODE 70=0",
    "$VISRETAIN 70=0",
    "$PLINEGEN 70=1",
    "$PSLTSCALE 70=1",
    "$TREEDEPTH 70=3020",
    "$PICKSTYLE 70=1",
    "$CMLSTYLE 2=STANDARD",
    "$CMLJUST 70=0",
    "$CMLSCALE 40=1.0",
    "$SAVEIMAGES 70=0",
};

// The blank inside "AutoCAD 2000" does not end the value: the digits after it are followed by a
// quote and not by an equals sign, so nextGroup goes on to the blank before 90.
const char* const dxftemplateClasses[] = {
    "0=CLASS 1=LWPOLYLINE 2=AcDbPolyline 3=\"AutoCAD\" 90=32768 280=0 281=1",
    "0=CLASS 1=DICTIONARYVAR 2=AcDbDictionaryVar 3=\"AutoCAD\" 90=32768 280=0 281=0",
    "0=CLASS 1=LAYOUT 2=AcDbLayout 3=\"AutoCAD 2000\" 90=32768 280=0 281=0",
    "0=CLASS 1=PLOTSETTINGS 2=AcDbPlotSettings 3=\"AutoCAD 2000\" 90=32768 280=0 281=0",
    "0=CLASS 1=ACDBDICTIONARYWDFLT 2=AcDbDictionaryWithDefault 3=\"AutoCAD 2000\" 90=32768 280=0 281=0",
    "0=CLASS 1=ACDBPLACEHOLDER 2=AcDbPlaceHolder 3=\"AutoCAD 2000\" 90=32768 280=0 281=0",
};

// Group 5 holds a record's handle, in DIMSTYLE group 105, and other records refer to it: 340=17 in
// DIMSTYLE names the STYLE record with 5=17. Handles must stay distinct across tables, blocks and
// objects, and below the first one DxfWriter::write gives out. Layer 0 must stay, as the blocks
// below and the writer's entities lie on it. A string continued on the next line needs its leading
// blank; without it "20=0.0" and "11=1.0" would fuse into the single value "0.011=1.0".
const char* const dxftemplateTables[] = {
    "0=TABLE 2=VPORT 5=7 100=AcDbSymbolTable 70=1",
    "0=VPORT 5=15 100=AcDbSymbolTableRecord 100=AcDbViewportTableRecord 2=*ACTIVE 70=0 10=0.0 20=0.0"
    " 11=1.0 21=1.0 12=(cx) 22=(cy) 13=0.0 23=0.0 14=1.0 24=1.0 15=0.0 25=0.0 16=0.0 26=0.0 36=1.0 17=0.0"
    " 27=0.0 37=0.0 40=(height) 41=1.0 42=50.0 43=0.0 44=0.0 50=0.0 51=0.0 71=0 72=2000 73=1 74=1 75=0"
    " 76=0 77=0 78=0",
    "0=ENDTAB",
    "0=TABLE 2=LTYPE 5=4 100=AcDbSymbolTable 70=8",
    "0=LTYPE 5=11 100=AcDbSymbolTableRecord 100=AcDbLinetypeTableRecord 2=BYBLOCK 70=64 3= 72=65 73=0 40=0.0",
    "0=LTYPE 5=12 100=AcDbSymbolTableRecord 100=AcDbLinetypeTableRecord 2=BYLAYER 70=64 3= 72=65 73=0 40=0.0",
    "0=LTYPE 5=13 100=AcDbSymbolTableRecord 100=AcDbLinetypeTableRecord 2=CONTINUOUS 70=64 3=Solid line"
    " 72=65 73=0 40=0.0",
    "0=ENDTAB",
    "0=TABLE 2=LAYER 5=2 100=AcDbSymbolTable 70=2",
    "0=LAYER 5=14 100=AcDbSymbolTableRecord 100=AcDbLayerTableRecord 2=0 70=0 62=7 6=CONTINUOUS",
    "0=LAYER 5=23 100=AcDbSymbolTableRecord 100=AcDbLayerTableRecord 2=DEFPOINTS 70=0 62=7 6=CONTINUOUS",
    "0=ENDTAB",
    "0=TABLE 2=STYLE 5=3 100=AcDbSymbolTable 70=1",
    "0=STYLE 5=17 100=AcDbSymbolTableRecord 100=AcDbTextStyleTableRecord 2=STANDARD 70=0 40=0.0 41=1.0"
    " 50=0.0 71=0 42=0.0 3=txt 4=",
    "0=ENDTAB",
    "0=TABLE 2=VIEW 5=5 100=AcDbSymbolTable 70=0",
    "0=ENDTAB",
    "0=TABLE 2=UCS 5=6 100=AcDbSymbolTable 70=0",
    "0=ENDTAB",
    "0=TABLE 2=APPID 5=8 100=AcDbSymbolTable 70=1",
    "0=APPID 5=16 100=AcDbSymbolTableRecord 100=AcDbRegAppTableRecord 2=ACAD 70=0",
    "0=ENDTAB",
    "0=TABLE 2=DIMSTYLE 5=9 100=AcDbSymbolTable 70=1",
    "0=DIMSTYLE 105=18 100=AcDbSymbolTableRecord 100=AcDbDimStyleTableRecord 2=STANDARD 70=0 3= 4= 5= 6="
    " 7= 40=1.0 41=0.18 42=0.0625 43=0.38 44=0.18 45=0.0 46=0.0 47=0.0 48=0.0 71=0 72=0 73=1 74=1 75=0"
    " 76=0 77=0 78=0 140=0.18 141=0.09 142=0.0 143=25.4 144=1.0 145=0.0 146=1.0 147=0.09 170=0 171=2"
    " 172=0 173=0 174=0 175=0 176=0 177=0 178=0 270=2 271=4 272=4 273=2 274=2 275=0 280=0 281=0 282=0"
    " 283=1 284=0 285=0 286=0 287=3 288=0 340=17",
    "0=ENDTAB",
    "0=TABLE 2=BLOCK_RECORD 5=1 100=AcDbSymbolTable 70=0",
    "0=BLOCK_RECORD 5=A 100=AcDbSymbolTableRecord 100=AcDbBlockTableRecord 2=*MODEL_SPACE",
    "0=BLOCK_RECORD 5=B 100=AcDbSymbolTableRecord 100=AcDbBlockTableRecord 2=*PAPER_SPACE",
    "0=ENDTAB",
};

// The names repeat those of the two BLOCK_RECORD entries above, so a change has to be made in both
// places. The round brackets around the third record belong to C++ and only group its two
// literals; they are no placeholder.
const char* const dxftemplateBlocks[] = {
    "0=BLOCK 5=D 100=AcDbEntity 8=0 100=AcDbBlockBegin 2=*MODEL_SPACE 70=0 10=0.0 20=0.0 30=0.0 3=*MODEL_SPACE 1=",
    "0=ENDBLK 5=E 100=AcDbEntity 8=0 100=AcDbBlockEnd",
    ("0=BLOCK 5=F 100=AcDbEntity 67=1 8=0 100=AcDbBlockBegin 2=*PAPER_SPACE 70=0 10=0.0 20=0.0 30=0.0"
     " 3=*PAPER_SPACE 1="),
    "0=ENDBLK 5=10 100=AcDbEntity 67=1 8=0 100=AcDbBlockEnd",
};

// The records are linked by handle in both directions: 19 lists 1A and 1B under group 350, and
// these name 19 under 330, as 1B and 1C do with each other. Changing one handle means changing its
// references. The braces are plain values: "102={ACAD_REACTORS 330=19 102=}" gives three groups,
// with the values {ACAD_REACTORS, 19 and }.
const char* const dxftemplateObjects[] = {
    "0=DICTIONARY 5=19 100=AcDbDictionary 3=ACAD_GROUP 350=1A 3=ACAD_MLINESTYLE 350=1B",
    "0=DICTIONARY 5=1A 102={ACAD_REACTORS 330=19 102=} 330=19 100=AcDbDictionary",
    "0=DICTIONARY 5=1B 102={ACAD_REACTORS 330=19 102=} 330=19 100=AcDbDictionary 3=STANDARD 350=1C",
    ("0=MLINESTYLE 5=1C 102={ACAD_REACTORS 330=1B 102=} 330=1B 100=AcDbMlineStyle 2=STANDARD 70=0 3= 62=0 51=90.0"
     " 52=90.0 71=2 49=0.5 62=256 6=BYLAYER 49=-0.5 62=256 6=BYLAYER"),
};

// The width of the field of a fixed value of the group: the listed integer groups ten, the class
// records' 90 nine, all others none.
int fieldWidth(int code)
{
    // A value of 1 in group 70 thus comes out as nine blanks and the digit. The width is a
    // minimum, so a longer value would be written in full.
    if (code == 62 || code == 67 || (code >= 70 && code <= 78) || (code >= 170 && code <= 178) ||
        (code >= 270 && code <= 275) || (code >= 280 && code <= 288))
        return 10;
    return code == 90 ? 9 : 0;
}

// The position of the next " <digits>=" after from, or the end.
std::size_t nextGroup(std::string_view record, std::size_t from)
{
    for (std::size_t blank = record.find(' ', from); blank != std::string_view::npos;
         blank = record.find(' ', blank + 1)) {
        std::size_t k = blank + 1;
        while (k < record.size() && record[k] >= '0' && record[k] <= '9')
            ++k;
        if (k > blank + 1 && k < record.size() && record[k] == '=')
            return blank;
    }
    // The last group of a record runs to its end.
    return record.size();
}

// Writes one group of a record, filling in a computed value where the record has a name in
// parentheses.
void writeTemplateValue(std::ostream& out, int code, std::string_view value, const Values& values)
{
    // The size test leaves "()" as plain text, so a placeholder has at least one character between
    // the brackets.
    if (value.size() > 2 && value.front() == '(' && value.back() == ')') {
        // A name missing from values makes at() throw std::out_of_range, so a new placeholder in
        // the tables needs an entry in the map built by DxfWriter::write.
        writeGroup(out, code, values.at(std::string(value.substr(1, value.size() - 2))));
        return;
    }
    // The width holds for the next output alone and has to be set anew for code and value. An
    // empty value, as in "$DIMBLK 1=", still gets its line, which keeps codes and values
    // alternating.
    out << std::setw(3) << code << '\n' << std::setw(fieldWidth(code)) << value << '\n';
}

// The groups of a record from position from on.
void writeGroups(std::ostream& out, std::string_view record, std::size_t from, const Values& values)
{
    // In "$LIMMIN 10=0.0 20=0.0" writeHeader starts at 8. The first group ends at the blank at 14,
    // so from becomes 15; the second ends at the size, 21, so from becomes 22 and the loop stops.
    while (from < record.size()) {
        const std::size_t equals = record.find('=', from);
        const std::size_t end = nextGroup(record, equals);
        // The record must have a number here, directly followed by the equals sign; std::stoi
        // throws on text that does not start with one.
        const int code = std::stoi(std::string(record.substr(from, equals - from)));
        writeTemplateValue(out, code, record.substr(equals + 1, end - equals - 1), values);
        from = end + 1;
    }
}

// Takes the table as a reference to an array, which keeps its length for the range loop; with a
// plain pointer the length would be lost.
template <std::size_t N>
void writeSection(std::ostream& out, const char* name, const char* const (&records)[N], const Values& values)
{
    writeGroup(out, 0, "SECTION");
    writeGroup(out, 2, name);
    for (const char* record : records)
        writeGroups(out, record, 0, values);
    writeGroup(out, 0, "ENDSEC");
}

}  // namespace

void writeGroup(std::ostream& out, int code, std::string_view value)
{
    // The width applies to the code alone, so the value is never padded here. Codes 0, 10 and 100
    // come out with two, one and no leading blanks.
    out << std::setw(3) << code << '\n' << value << '\n';
}

void writeHeader(std::ostream& out, const Values& values)
{
    writeGroup(out, 0, "SECTION");
    writeGroup(out, 2, "HEADER");
    for (const char* variable : dxftemplateHeader) {
        const std::string_view text(variable);
        // An entry needs a name, a blank and at least one group. "$LIMMAX 10=0.0 20=0.0" becomes
        // group 9 with $LIMMAX, then groups 10 and 20.
        const std::size_t blank = text.find(' ');
        writeGroup(out, 9, std::string(text.substr(0, blank)));
        writeGroups(out, text, blank + 1, values);
    }
    writeGroup(out, 0, "ENDSEC");
}

void writeClassesTablesBlocks(std::ostream& out, const Values& values)
{
    // The values go to all three sections, though just the VPORT record in TABLES has
    // placeholders: the centre and height of the view.
    writeSection(out, "CLASSES", dxftemplateClasses, values);
    writeSection(out, "TABLES", dxftemplateTables, values);
    writeSection(out, "BLOCKS", dxftemplateBlocks, values);
}

// The empty map suffices while the object records have no placeholder; one added there would make
// at() throw.
void writeObjects(std::ostream& out) { writeSection(out, "OBJECTS", dxftemplateObjects, {}); }

}  // namespace vngeom::dxftemplate
