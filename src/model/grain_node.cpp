#include "model/grain_node.h"

#include <sstream>

#include "common/number_text.h"

namespace grainex {

bool sortByAtomName(const StGrainNode& a, const StGrainNode& b)
{
    // Element labels are ASCII; byte order of UTF-8 is the code point order.
    return a.atomName < b.atomName;
}

void appendNodeText(std::string& out, const StGrainNode& node)
{
    out += node.atomName.str();
    for (const double v : {node.x, node.y, node.z}) {
        char number[kGTextMax];
        const char* end = writeG(number, v, StGrainNode::ioPrecision);
        const auto length = static_cast<std::int32_t>(end - number);
        out += '\t';
        if (length < StGrainNode::ioWidth)
            out.append(static_cast<std::size_t>(StGrainNode::ioWidth - length), ' ');
        out.append(number, static_cast<std::size_t>(end - number));
    }
}

std::string nodeText(const StGrainNode& node)
{
    std::string line;
    appendNodeText(line, node);
    return line;
}

std::ostream& operator<<(std::ostream& out, const StGrainNode& node)
{
    return out << nodeText(node);
}

std::string grainPrmText(const StGrainPrm& prm)
{
    const char* eol = "\r\n";
    std::string t = "** Ideal grain parameters";
    t += eol + std::string("shape: ") + std::to_string(prm.shape);
    t += eol + std::string("radius: ") + num6(prm.radius);
    t += eol + std::string("latt. parameter: ") + num6(prm.lattPrm);
    t += eol;
    t += prm.biatomic ? "atoms: " + prm.atomName1 + ", " + prm.atomName2 : "atom: " + prm.atomName1;
    if (prm.modified) {
        t += eol + std::string("--parameters after modification");
        t += eol + std::string("radius: ") + num6(prm.radiusMod);
        t += eol + std::string("latt. parameter: ") + num6(prm.lattPrmMod);
        t += eol + std::string("rel. change(%): ") + num6(prm.relChange);
    }
    if (!prm.fileName.empty())
        t += eol + std::string("file:") + eol + prm.fileName;
    return t;
}

std::string grainPrmShortText(const StGrainPrm& prm)
{
    std::string t = "** Ideal grain parameters **\n";
    t += "shape: " + std::to_string(prm.shape) + "\n";
    t += "radius: " + num6(prm.radius) + "\n";
    t += "lattCons: " + num6(prm.lattPrm) + "\n";
    t += prm.biatomic ? "atoms: " + prm.atomName1 + ", " + prm.atomName2 + "\n" : "atom: " + prm.atomName1 + "\n";
    return t;
}

}  // namespace grainex
