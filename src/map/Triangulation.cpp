#include "map/Triangulation.h"

#include <cstdio>
#include <cstdlib>

#include <libqhull_r/qhull_ra.h>

namespace Map {
namespace {

// Qhull writes its notes and errors into a stream; they go to memory and are dropped.
class CMemoryStream {
public:
    CMemoryStream() : file_(open_memstream(&buffer_, &size_)) {}
    ~CMemoryStream()
    {
        if (file_) std::fclose(file_);
        std::free(buffer_);
    }
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;
    FILE* File() const { return file_; }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE* file_;
};

// One Qhull run: its state freed however the run ends.
class CQhull {
public:
    explicit CQhull(FILE* errors) { qh_zero(&qh_, errors); }
    ~CQhull()
    {
        int curlong = 0;
        int totlong = 0;
        qh_freeqhull(&qh_, !qh_ALL);
        qh_memfreeshort(&qh_, &curlong, &totlong);
    }
    CQhull(const CQhull&) = delete;
    CQhull& operator=(const CQhull&) = delete;
    qhT* Get() { return &qh_; }

private:
    qhT qh_;
};

}  // namespace

std::vector<STriangle> DelaunayTriangles(std::span<const SPoint> points)
{
    std::vector<STriangle> triangles;
    if (points.size() < 3) return triangles;
    std::vector<coordT> coords;
    coords.reserve(points.size() * 2);
    for (const SPoint& p : points) {
        coords.push_back(p.x);
        coords.push_back(p.y);
    }
    CMemoryStream errors;
    if (!errors.File()) return triangles;
    CQhull run(errors.File());
    qhT* qh = run.Get();
    // d: Delaunay; Qbb: scale the lifted coordinate; Qc: keep coplanar
    // (repeated) points aside; Qz: a point at infinity, so that points on
    // one circle (a regular grid) work; Qt: triangulated output.
    char command[] = "qhull d Qbb Qc Qz Qt";
    const int failed = qh_new_qhull(qh, 2, static_cast<int>(points.size()), coords.data(), False, command, nullptr,
                                    errors.File());
    if (failed) return triangles;
    const int count = static_cast<int>(points.size());
    facetT* facet = nullptr;
    FORALLfacets {
        if (facet->upperdelaunay || !facet->simplicial) continue;
        int ids[3] = {-1, -1, -1};
        int n = 0;
        vertexT* vertex = nullptr;
        vertexT** vertexp = nullptr;
        FOREACHvertex_(facet->vertices) {
            if (n < 3) ids[n] = qh_pointid(qh, vertex->point);
            ++n;
        }
        if (n != 3) continue;
        bool inside = true;
        for (const int id : ids) inside = inside && id >= 0 && id < count;
        if (inside) triangles.push_back({ids[0], ids[1], ids[2]});
    }
    return triangles;
}

}  // namespace Map
