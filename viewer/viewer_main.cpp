// zk(anim): the graphical loadings viewer. Start-up and main loop come with the viewer itself.
int main() { return 0; }
