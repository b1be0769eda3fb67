// The other file of that program: a global Node of its own, whose constructor is defined out
// of line, as many programs have. It must not replace the list's at link time.
#include <cstdlib>
#include <iostream>
#include <vector>

struct Node {
    explicit Node(int value);
    int weight;
    Node* parent;
};

Node::Node(int value)
    : weight { value * 100 }
    , parent { this } {}

std::vector<int> listValues();

int main() { // NOLINT(bugprone-exception-escape): a failure ends the test
    const Node node { 4 };
    const std::vector<int> values = listValues();
    const bool ok =
        values == std::vector<int> { 1, 2, 3 } && node.weight == 400 && node.parent == &node;
    std::cout << (ok ? "the list and the caller's Node each kept their own\n"
                     : "the list or the caller's Node was mixed up\n");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
